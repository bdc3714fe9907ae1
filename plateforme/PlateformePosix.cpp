#include "plateforme/Plateforme.h"

#include "plateforme/RaisonPosix.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace calendrino {

QString identifiantUtilisateur()
{
    return QString::number(getuid());
}

std::optional<QString> preparerDossierPrive(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    if (mkdir(nom.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return raisonSysteme(errno);
    struct stat etat
    {
    };
    if (lstat(nom.constData(), &etat) != 0)
        return raisonSysteme(errno);
    if (!S_ISDIR(etat.st_mode))
        return QStringLiteral("ce n'est pas un dossier");
    if (etat.st_uid != getuid())
        return QStringLiteral("le dossier appartient à un autre utilisateur");
    if ((etat.st_mode & 07777) != S_IRWXU && chmod(nom.constData(), S_IRWXU) != 0)
        return raisonSysteme(errno);
    return std::nullopt;
}

} // namespace calendrino

/*
 * Implements the platform functions with POSIX calls: the user database lookup, the private folder
 * checks and the terminal test.
 */
#include "plateforme/Plateforme.h"

#include "plateforme/RaisonPosix.h"

#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace calendrino {

QString dossierPersonnel()
{
    long taille = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
    QByteArray tampon(taille > 0 ? taille : 16384, Qt::Uninitialized);
    struct passwd entree
    {
    };
    struct passwd* trouvee = nullptr;
    if (getpwuid_r(getuid(), &entree, tampon.data(), tampon.size(), &trouvee) != 0 || !trouvee ||
        !trouvee->pw_dir)
        return {};
    return QFile::decodeName(trouvee->pw_dir);
}

std::optional<QString> preparerDossierPrive(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    if (mkdir(nom.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return raisonSysteme(errno);
    struct stat etat
    {
    };
    // lstat, not stat, so a link to a folder fails the folder test.
    if (lstat(nom.constData(), &etat) != 0)
        return raisonSysteme(errno);
    if (!S_ISDIR(etat.st_mode))
        return QStringLiteral("ce n'est pas un dossier");
    if (etat.st_uid != getuid())
        return QStringLiteral("le dossier appartient à un autre utilisateur");
    // 07777 covers the setuid, setgid and sticky bits as well: 0755 and 01700 are both changed to
    // 0700, and chmod runs only when the mode differs.
    if ((etat.st_mode & 07777) != S_IRWXU && chmod(nom.constData(), S_IRWXU) != 0)
        return raisonSysteme(errno);
    return std::nullopt;
}

bool sortieStandardEstUnTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

} // namespace calendrino

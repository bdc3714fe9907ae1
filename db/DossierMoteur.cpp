/*
 * Finds the engine folder, CALENDRINO_MOTEUR first and otherwise a folder per machine under the
 * home, and reads its small state files as trimmed UTF-8 text.
 */
#include "db/DossierMoteur.h"

#include "plateforme/Plateforme.h"

#include <QFile>
#include <QSysInfo>
#include <QtGlobal>

namespace calendrino {

DossierMoteur DossierMoteur::duProcessus()
{
    // An empty variable counts as unset, so the home folder is used then.
    if (!qEnvironmentVariableIsEmpty("CALENDRINO_MOTEUR"))
        return DossierMoteur(qEnvironmentVariable("CALENDRINO_MOTEUR"));
    const QString maison = dossierPersonnel();
    if (maison.isEmpty())
        return DossierMoteur(QString());
    // One per machine: a home shared between machines holds one for each.
    return DossierMoteur(maison + QStringLiteral("/.local/state/calendrino/moteur-") +
                         QSysInfo::machineHostName());
}

std::optional<QString> DossierMoteur::lire(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Blanks and line ends are dropped, e.g. "3050\n" reads as "3050".
    return QString::fromUtf8(fichier.readAll()).trimmed();
}

} // namespace calendrino

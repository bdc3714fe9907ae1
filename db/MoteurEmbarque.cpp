/*
 * When FIREBIRD_LOCK is unset, points it at a private embarque folder inside the process's engine
 * folder, after creating that folder's parent.
 */
#include "db/MoteurEmbarque.h"

#include "db/DossierMoteur.h"
#include "db/ErreurBase.h"
#include "plateforme/Plateforme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

void preparerMoteurEmbarque()
{
    // An existing value is kept, whatever folder it names.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString dossier = DossierMoteur::duProcessus().chemin() + u"/embarque"_s;
    QDir().mkpath(QFileInfo(dossier).absolutePath());
    if (const std::optional<QString> echec = preparerDossierPrive(dossier)) {
        throw ErreurBase(
            u"Dossier des verrous Firebird « %1 » inutilisable : %2"_s.arg(dossier, *echec));
    }
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dossier));
}

} // namespace calendrino

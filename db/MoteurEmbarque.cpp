#include "db/VerrouFirebird.h"

#include "db/ErreurBase.h"
#include "plateforme/Plateforme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

void preparerVerrouFirebird()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString racine = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (racine.isEmpty() || !QFileInfo(racine).isWritable())
        racine = QDir::tempPath();
    const QString dossier = racine + u"/calendrino-firebird-"_s + identifiantUtilisateur();
    if (const std::optional<QString> echec = preparerDossierPrive(dossier)) {
        throw ErreurBase(
            u"Dossier des verrous Firebird « %1 » inutilisable : %2"_s.arg(dossier, *echec));
    }
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dossier));
}

} // namespace calendrino

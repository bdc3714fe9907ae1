/*
 * Sets FIREBIRD_LOCK, unless it is already set, to a folder named with the user's uid. The folder
 * goes under XDG_RUNTIME_DIR, or under the temporary folder when that variable is empty or not
 * writable. It is made owner-only before the variable is exported.
 */
#include "db/VerrouFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <unistd.h>

namespace calendrino {

void preparerVerrouFirebird()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString racine = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (racine.isEmpty() || !QFileInfo(racine).isWritable())
        racine = QDir::tempPath();
    const QString dossier =
        racine + QStringLiteral("/calendrino-firebird-") + QString::number(getuid());
    QDir().mkpath(dossier);
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dossier));
}

} // namespace calendrino

#pragma once

#include <QString>
#include <QStringList>

// What a reader can see of a database: every row of every table of its own
// and the source of every procedure, one line each ("TABLE|value|value…",
// NULL written <null>), in a fixed order. Two readings are equal when
// nothing was written between them. Read as SYSDBA with the given password,
// through whatever `nomBase` names (a server's "host/port:path" keeps the
// embedded engine away from a file that server holds).
// Returns an empty text on success, else the driver's error.
QString lireContenuBase(const QString& nomBase, const QString& motDePasse, QStringList& contenu);

#pragma once

#include <QString>

namespace calendrino {

// Where the embedded Firebird engine of this process finds its
// configuration (FIREBIRD) and keeps its lock files (FIREBIRD_LOCK).
struct EnvironnementFirebird
{
    QString racine;
    QString verrou;
};

// Sets up, once per process and before the first connection, how the
// program uses Firebird's embedded engine. A FIREBIRD or FIREBIRD_LOCK that
// the user set is used as it is. Otherwise both point into a folder of the
// current user's own, made private to that user (under XDG_RUNTIME_DIR, else
// the temporary folder): the lock folder itself, and an engine root whose
// firebird.conf takes the system's and sets ServerMode to SuperClassic, the
// rest linked from the system's root. In that mode the engine opens a
// database file shared, through the lock folder, with every other process
// that uses the same root and lock folder (the window, calendrino-cli,
// isql-fb given the two variables), where the default mode keeps it for one
// process. A database on a server is not concerned. Throws ErreurBase naming
// the folder that cannot be made so.
EnvironnementFirebird preparerMoteurEmbarque();

} // namespace calendrino

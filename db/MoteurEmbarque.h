#pragma once

namespace calendrino {

// For a program that builds a new database file alone (the demo and test
// generators): the embedded engine in its default mode, where a process
// keeps a file for itself and every other is refused, needs a lock folder
// the user can write. When FIREBIRD_LOCK is unset, points it at one of the
// user's own, beside the user's engine; an isql-fb started by the program
// inherits it. Throws ErreurBase naming the folder that cannot be made so.
// The program itself never opens a database with the embedded engine.
void preparerMoteurEmbarque();

} // namespace calendrino

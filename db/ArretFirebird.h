#pragma once

class QSqlDatabase;

namespace calendrino {

// The Firebird client catches SIGINT and SIGTERM wherever they reach one of
// its handlers, and then shuts the engine down under the program. The
// program takes those signals itself (intercepterArrets); should one still
// reach the client, this makes it say so through its shutdown callback: the
// engine's own shutdown is refused and the stop is asked of the program,
// which closes its lists and detaches as on any other stop. Registers once.
void suivreArretsFirebird();

// The connections whose running statement a stop cancels: each one between
// its opening and its closing.
void suivreConnexion(const QSqlDatabase& base);
void oublierConnexion(const QSqlDatabase& base);

// Cancels the statement that each open connection is running, if any; from
// any thread. The interrupted statement fails with Firebird's message. What
// the programs do on the signal thread when they are asked to stop
// (intercepterArrets), so that they need not wait for a long statement.
void interrompreRequetes();

} // namespace calendrino

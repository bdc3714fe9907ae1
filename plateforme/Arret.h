#pragma once

#include <QObject>

// The requests to stop that the system sends a program: SIGTERM (a log-out,
// `kill`), SIGINT (Ctrl+C) and SIGHUP (a closed terminal) on POSIX systems.
// One path: the first request sets the flag, runs the program's own
// function on the signal thread (cancelling the statements under way), wakes
// the waits, and reaches the event loop through RelaisArret.
namespace calendrino {

// Takes those signals away from every thread of the program and waits for
// them on a thread of its own: no signal handler ever interrupts the
// program or the database engine. `surArret` runs on that thread at the
// first request, and must only do what is safe there. Call it first in
// main, before any other thread starts (threads inherit it); later calls do
// nothing.
void intercepterArrets(void (*surArret)() = nullptr);

// Should the program still be running `delai` milliseconds after the stop
// was asked, held in a call that no stop interrupts (a named pipe without a
// reader, a server that does not answer the connection), it says so on
// standard error ("arrêt forcé") and ends at once with `statut(signal)`,
// closing nothing: the system releases its files and its connections. Set
// before intercepterArrets.
void arretForceApres(int delai, int (*statut)(int signal));

// The signal that asked the program to stop; 0 while none did.
int arretDemande();

// Asks the program to stop as that signal would (what the database client
// reports it caught itself); only the first request counts.
void demanderArret(int signal);

// Sleeps for `millisecondes`, or less when a stop is asked; false when a
// stop was asked.
bool attendreSaufArret(int millisecondes);

// The stop, told to the thread that makes it, in its event loop: arret() is
// sent once, when the stop is asked, or at once (queued) when it already
// was.
class RelaisArret : public QObject
{
    Q_OBJECT

public:
    explicit RelaisArret(QObject* parent = nullptr);

Q_SIGNALS:
    void arret(int signal);
};

} // namespace calendrino

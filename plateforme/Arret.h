#pragma once

#include <functional>

// The requests to stop that the system sends a program: SIGTERM (a log-out,
// `kill`), SIGINT (Ctrl+C) and SIGHUP (a closed terminal) on POSIX systems.
namespace calendrino {

// Takes those signals away from every thread of the program and waits for
// them on a thread of its own: no signal handler ever interrupts the
// program or the database engine, and the first signal becomes the stop
// request. Call it first in main, before any other thread starts (threads
// inherit it); later calls do nothing.
void intercepterArrets();

// The signal that asked the program to stop; 0 while none did.
int arretDemande();

// Asks the program to stop as that signal would (what the database client
// reports it caught itself).
void demanderArret(int signal);

// Sleeps for `millisecondes`, or less when a stop is asked; false when a
// stop was asked.
bool attendreSaufArret(int millisecondes);

// Called once, on another thread than the caller's, when the stop is asked;
// at once when it already was. Each call adds one; they run in that order.
void surArret(std::function<void(int signal)> rappel);

// Forgets every callback, after waiting for those under way: called before
// what they reach goes (the application object, at the end of main). A stop
// asked later is only recorded.
void fermerArrets();

// Should the program still be running `delai` milliseconds after the stop
// was asked, held in a call that no stop interrupts (a named pipe without a
// reader, a server that does not answer the connection), it ends at once
// with the status `statut` gives for the signal, closing nothing: the
// system releases its files and its connections.
void arretForceApres(int delai, std::function<int(int signal)> statut);

} // namespace calendrino

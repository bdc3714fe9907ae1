#pragma once

#include <QProcess>
#include <QString>

#include <optional>

namespace calendrino {

// How a program run as a process ended after a signal.
struct FinDeProgramme
{
    bool termine = false;      // false when it was still running at the deadline (then killed)
    bool tueParSignal = false; // ended by the signal itself, not by its own exit
    int statut = -1;           // its exit status, when it exited
    qint64 millisecondes = -1; // from the signal to its end
    QString sortie;            // what it wrote on both streams
};

// Sends `signal` to the started `processus` and waits for its end, at most
// `delai` milliseconds (then it is killed).
FinDeProgramme arreterParSignal(QProcess& processus, int signal, int delai);

// Waits until exactly `nombre` attachments other than the caller's own are
// open on the database `nomBase` (a local file or on a server, reached with
// the program's login), polling Firebird's monitoring tables, at most
// `delai` milliseconds. Gives why it gave up, or nothing once they are.
std::optional<QString> attendreAttachements(const QString& nomBase, int nombre, int delai);

} // namespace calendrino

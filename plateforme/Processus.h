#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Processes of the program's own beyond what QProcess does.
namespace calendrino {

// Starts `programme` with `arguments` as a process that outlives the caller:
// a session of its own, no terminal, standard streams on /dev/null, the
// caller's environment, and not the caller's child (nobody has to wait for
// it). Gives the reason when it cannot be started.
std::optional<QString> lancerDetache(const QString& programme, const QStringList& arguments);

// Runs `programme`, looked up in PATH, with `arguments` (the system's bytes,
// as a file name that is not UTF-8 must keep them) in place of the calling
// process, its signals as a new program has them. Returns only when it
// cannot, with the reason.
QString remplacerProcessus(const QString& programme, const QList<QByteArray>& arguments);

// For a child between its fork and its exec (QProcess's child process
// modifier), async-signal-safe: it ends when its parent ends, however the
// parent ends, and it takes the stop signals as a new program does (the
// program holds them for its own signal thread).
void preparerEnfantLie();

} // namespace calendrino

#pragma once

#include <QProcess>
#include <QString>

#include <optional>

namespace calendrino {

// Waits for a started helper process to end by itself within `delai`
// milliseconds. When it does not start, runs out of time (it is then
// killed) or crashes, gives why, with everything it wrote, so that the test
// fails on it; otherwise nothing, and its exit code is the caller's to read.
// What it wrote stays readable only when it ended by itself.
std::optional<QString> attendreFin(QProcess& processus, int delai);

// Writes at `chemin` (its folders made) an executable shell script that
// writes its own path and its arguments, one a line, to the file named by
// $MARQUE: a program whose launch a test can check. False on failure.
bool ecrireProgrammeTemoin(const QString& chemin);

} // namespace calendrino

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

} // namespace calendrino

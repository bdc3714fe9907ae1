#pragma once

#include <QString>

#include <optional>

namespace calendrino {

// Whether standard error is a terminal, where a long run may show how far
// it is.
bool erreurSurTerminal();

// Asks `invite` on the controlling terminal and reads one line there
// without showing what is typed (a password); the terminal is left as it
// was. nullopt when there is no terminal or nothing was typed before its
// end.
std::optional<QString> lireSansEcho(const QString& invite);

} // namespace calendrino

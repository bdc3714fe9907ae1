#pragma once

#include <QString>

#include <optional>

// What the program needs of the operating system beyond Qt, in one place:
// each system has its own implementation file, chosen by the build.
namespace calendrino {

// The current user's home folder as the system's user database records it,
// whatever HOME says; empty when it records none.
QString dossierPersonnel();

// Makes `chemin` a folder that only the current user may enter, creating it
// when absent. Gives the reason when it cannot: its parent is missing, or it
// is a file, a link or another user's folder.
std::optional<QString> preparerDossierPrive(const QString& chemin);

// True when the process's standard output is a terminal.
bool sortieStandardEstUnTerminal();

} // namespace calendrino

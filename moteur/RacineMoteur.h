#pragma once

namespace calendrino {

class DossierMoteur;

// Lays out the engine's root in `dossier`: a firebird.conf that takes the
// system's and makes the engine a server of the user's (the Super mode, the
// loopback interface only, its own security database, no wire encryption
// on a connection that never leaves the machine), the system's other files
// linked, and a copy of the character sets module, replaced at once whenever
// it differs from the system's (a Firebird upgrade, a damaged copy). Throws
// std::runtime_error with the path and the system's reason.
void preparerRacine(const DossierMoteur& dossier);

} // namespace calendrino

#pragma once

namespace calendrino {

class DossierMoteur;

// The keeper of the user's engine in `dossier`. For as long as it lives it
// holds the folder's lock (DossierMoteur::garde), which tells the programs
// that the engine is there: it lays out the engine's root, makes its
// password and security database the first time, starts the Firebird server
// on a free port of 127.0.0.1 as its child (the server ends with it), and
// publishes the address once the server listens. It stops the server and
// ends when no program has used it for `inactivite` seconds, when the
// server ends, when its folder goes, or on a stop signal. Another keeper
// already there: it ends at once with 0. What keeps the engine from
// starting goes to DossierMoteur::erreur, for the programs to tell, with
// the status 1.
int garderMoteur(const DossierMoteur& dossier, int inactivite);

// The child that makes the security database (creerBaseSecurite): the
// keeper runs its own program with this mode so that no engine stays loaded
// in the keeper. Status 0, or 1 with the reason on standard error.
int creerSecurite(const DossierMoteur& dossier);

} // namespace calendrino

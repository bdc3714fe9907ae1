#pragma once

#include <QString>

namespace calendrino {

// How a process reaches the user's own database engine (DossierMoteur).
struct AccesMoteur
{
    // "127.0.0.1/PORT"
    QString adresse;
    QString utilisateur;
    QString motDePasse;
};

// Joins the user's engine, starting its keeper (calendrino-moteur) when none
// runs, and waits for it as long as an engine takes to start. A process that
// cannot join it never opens a file by itself: ErreurBase names the folder
// and the cause (not a folder of the user's, a disk full, the keeper's own
// reason, no answer). A stop asked meanwhile ends the wait with ErreurBase.
AccesMoteur rejoindreMoteur();

// Whether Firebird's client takes `nom` for a file of this machine, which
// the user's engine opens, rather than a server's ("host:/path",
// "host/port:/path", "inet://...").
bool estFichierLocal(const QString& nom);

// The name under which the engine at `adresse` opens the local file `nom`:
// a relative path is made absolute here, since the engine runs elsewhere; a
// bare name that is no file here is left as it is, for the engine's aliases.
QString nomPourMoteur(const QString& adresse, const QString& nom);

} // namespace calendrino

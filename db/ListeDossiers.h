#pragma once

#include <QStringList>

namespace calendrino {

class Connexion;

// Every dossier of the connected database as selector entries (see
// entreeDossier()), in ascending order of key; a dossier without name gives
// an entry with an empty name. Runs in the connection's transaction, which
// stays active; the statement is released also when reading fails, which
// throws ErreurBase with the driver's text.
QStringList listerDossiers(Connexion& connexion);

} // namespace calendrino

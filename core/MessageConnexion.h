#pragma once

#include <QString>

namespace calendrino {

struct ResultatDemarrage;

// What the user is told when the database cannot be opened on request.
QString messageConnexionImpossible();

// Why a start-up left the lists closed, one line for each database path
// tried that did not open, the path and the reason; or the database that opened
// and why its lists did not. Empty after a start-up that opened them.
QString raisonsEchecDemarrage(const ResultatDemarrage& resultat);

} // namespace calendrino

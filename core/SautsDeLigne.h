#pragma once

#include <QString>

namespace calendrino {

// The detail texts separate their lines with lone carriage returns; Qt's
// labels break lines on line feeds. Gives `texte` with each carriage return,
// or carriage return and line feed pair, turned into one line feed.
QString sautsDeLigneAffichables(QString texte);

// Gives `texte` with each control character (a line break, an escape that
// would drive a terminal, a NUL) turned into a blank, line feeds kept with
// `garderSautsDeLigne`; the text keeps its length.
QString sansCaracteresDeControle(QString texte, bool garderSautsDeLigne = false);

} // namespace calendrino

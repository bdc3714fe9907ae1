#pragma once

#include <QString>

namespace calendrino {

// The detail texts separate their lines with lone carriage returns; Qt's
// labels break lines on line feeds. Gives `texte` with each carriage return,
// or carriage return and line feed pair, turned into one line feed.
QString sautsDeLigneAffichables(QString texte);

} // namespace calendrino

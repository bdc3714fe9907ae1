#pragma once

#include <QString>

namespace calendrino {

// The French name of month `mois` (1 "Janvier" to 12 "Décembre"), as the
// month selector lists them; the empty text outside 1 to 12.
QString nomDuMois(int mois);

} // namespace calendrino

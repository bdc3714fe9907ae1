#pragma once

#include <QString>

#include <optional>

namespace calendrino {

// The French name of month `mois` (1 "Janvier" to 12 "Décembre"), as the
// month selector lists them; the empty text outside 1 to 12.
QString nomDuMois(int mois);

// The month that a typed text names: a month's name in any letter case, with
// or without its accents ("aout", "AOÛT"), or its number from 1 to 12, blanks
// around either aside; nothing for any other text.
std::optional<int> moisDepuisTexte(const QString& texte);

} // namespace calendrino

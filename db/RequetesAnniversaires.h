#pragma once

#include <QString>

namespace calendrino {

// The statements of the three anniversary lists, assembled from their fixed
// pieces, one piece per line and each line followed by CR LF. Each holds two
// integer parameters bound by position: 0 the month, 1 the dossier key.

// Births; the living-persons filter only for item index 0 of its selection
// ("Seulement les vivants"), not for 1 nor for -1 (nothing selected).
QString requeteNaissances(int indexSelection);

// Marriages; the living-couples filter likewise only for item index 0.
QString requeteMariages(int indexSelection);

// Deaths; only the deaths of years after `anneeSeuil` when it is above 0.
QString requeteDeces(int anneeSeuil);

// One of the three statements above with the key of what each row is about
// added as its last column, CLE: the person's record key (CLE_FICHE) for
// births and deaths, the union's (UNION_CLEF) for marriages. Its other
// pieces are those of `requete`, so it gives the same rows in the same order.
// For the exports that must know an entry again from one run to the next,
// whatever was corrected in it; the window's statements stay as they are.
// Throws ErreurBase when `requete` is none of the three.
QString requeteAvecCles(const QString& requete);

// The threshold year for a deaths limit of `limite` years: the current year
// minus the limit when the limit is above 0, else 0 (no limit).
int anneeSeuilDeces(int anneeCourante, int limite);

} // namespace calendrino

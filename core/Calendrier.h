#pragma once

#include <QDate>
#include <QList>

namespace calendrino {

// The day on which the anniversary of day `jour` of month `mois` falls in
// `annee`. 29 February falls on 28 February in common years, so that it stays
// in its month; a day that the month never has gives an invalid date.
QDate jourAnniversaire(int annee, int mois, int jour);

// The days from `debut` to `fin` (both included) on which that anniversary
// falls: none, one, or two when the period runs over more than a year.
QList<QDate> joursAnniversaire(int mois, int jour, const QDate& debut, const QDate& fin);

} // namespace calendrino

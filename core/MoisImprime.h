#pragma once

#include "core/Anniversaire.h"

#include <QList>
#include <QString>

#include <array>

namespace calendrino {

// One month of the printed calendar: the line each anniversary prints as,
// under the day it falls on in `annee`, and those that fall on no day of
// that month (no day known, or a day the month does not have).
struct MoisImprime
{
    int annee = 0;
    int mois = 0;
    std::array<QList<QString>, 31> parJour; // index 0 for the 1st
    QList<QString> sansJour;
};

// What an anniversary prints as in `annee`: a mark of its kind (° a birth,
// x a marriage, † a death), who it is about, then between brackets what
// `annee` makes of it: the age reached, the years of marriage with their
// name when they have one ("25 ans, Noces d'Argent"), or the years since the
// death; the year itself when `annee` comes before it, nothing without one.
QString ligneImprimee(const Anniversaire& anniversaire, int annee);

// Puts the anniversary where it prints in `mois`: under its day (29
// February on the 28th in a common year, as in the calendar exports), or
// with those of no day, its impossible day then named.
void placer(MoisImprime& mois, const Anniversaire& anniversaire);

} // namespace calendrino

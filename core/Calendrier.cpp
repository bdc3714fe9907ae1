/*
 * Places an anniversary day in a given year, moving 29 February to the 28th in common years.
 */
#include "core/Calendrier.h"

namespace calendrino {

QDate jourAnniversaire(int annee, int mois, int jour)
{
    if (mois == 2 && jour == 29 && !QDate::isLeapYear(annee))
        return QDate(annee, 2, 28);
    return QDate(annee, mois, jour);
}

QList<QDate> joursAnniversaire(int mois, int jour, const QDate& debut, const QDate& fin)
{
    QList<QDate> jours;
    for (int annee = debut.year(); annee <= fin.year(); ++annee) {
        const QDate date = jourAnniversaire(annee, mois, jour);
        // The first and last years may fall partly outside the range. For 10 January 2024 to 9
        // January 2025, a 5 January anniversary keeps only 5 January 2025.
        if (date.isValid() && date >= debut && date <= fin)
            jours << date;
    }
    return jours;
}

} // namespace calendrino

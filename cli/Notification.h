#pragma once

#include "core/Anniversaire.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace calendrino {

// The anniversaries of today, or of the days ahead, as one desktop
// notification.
struct Notification
{
    QString titre;      // "3 anniversaires aujourd'hui"
    QStringList lignes; // one per anniversary, in the order given
};

// The notification of `anniversaires`, those falling on the `jours` days
// from `premierJour` (today), each with the age or years of marriage reached
// on its day (Anniversaire::date), by date; none when there are none. A birth
// reads "NOËL Éva : 39 ans", a marriage "ARGENT Pierre et DORÉ Anne : "
// followed by the marriage window's caption ("25 ans de Mariage  Noces
// d'Argent"), a death "FIN Jules : décès en 2000, à 80 ans"; what the
// database does not know is left out. Over more than one day, each line
// begins with when: "aujourd'hui", "demain", "dans 3 jours", or from a week
// on its weekday and date ("lundi 4 janvier"). Control characters, line
// breaks included, become blanks.
std::optional<Notification> composerNotification(const QList<Anniversaire>& anniversaires,
                                                 const QDate& premierJour, int jours = 1);

// When `jour` comes, seen from `aujourdhui`, as a reminder says it.
QString quand(const QDate& aujourdhui, const QDate& jour);

} // namespace calendrino

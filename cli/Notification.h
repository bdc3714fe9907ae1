#pragma once

#include "core/Anniversaire.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace calendrino {

// Today's anniversaries as one desktop notification.
struct Notification
{
    QString titre;      // "3 anniversaires aujourd'hui"
    QStringList lignes; // one per anniversary, in the order given
};

// The notification of `duJour`, the anniversaries falling today with the
// age or years of marriage reached today; none when there are none. A birth
// reads "NOËL Éva : 39 ans", a marriage "ARGENT Pierre et DORÉ Anne : "
// followed by the marriage window's caption ("25 ans de Mariage  Noces
// d'Argent"), a death "FIN Jules : décès en 2000, à 80 ans"; what the
// database does not know is left out. Control characters, line breaks
// included, become blanks.
std::optional<Notification> composerNotification(const QList<Anniversaire>& duJour);

} // namespace calendrino

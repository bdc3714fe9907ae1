#pragma once

#include "cli/Anniversaire.h"

#include <QDate>

namespace calendrino {

class SessionAnniversaires;

// The three lists of `mois`, every row from the first, each with the grid's
// columns and the detail window's title and body (a marriage's with the
// couple's children).
AnniversairesDuMois lireMois(SessionAnniversaires& session, int mois);

// The anniversaries of the `jours` days from `debut` on, read from the lists
// of the months those days run through: rows without a day are left out,
// each other row comes once for each day it falls on, with the age (births)
// or the years of marriage (marriages, and the title that names them) reached
// that day. Ordered by date, then births, marriages, deaths, each in its list
// order.
QList<Anniversaire> lireProchains(SessionAnniversaires& session, const QDate& debut, int jours);

} // namespace calendrino

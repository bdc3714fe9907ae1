#pragma once

#include "core/Anniversaire.h"
#include "db/FamilleProche.h"
#include "db/Ligne.h"

#include <QDate>

#include <functional>
#include <optional>

namespace calendrino {

class Export;
class SessionAnniversaires;

// Reads the lists of a started session row by row and hands each entry to an
// export as it is read, with the grid's columns and the detail window's
// title and body (a marriage's with the couple's children).
class Collecte
{
public:
    // With `avecCles`, each entry carries the key of what its row is about:
    // the session must have been started with the keys. `avantChaqueLigne`
    // runs before each row is read, and ends the reading by throwing (a stop
    // asked).
    Collecte(SessionAnniversaires& session, bool avecCles,
             std::function<void()> avantChaqueLigne = {});

    // From now on, only the anniversaries of that family: the births and
    // deaths of its persons, the marriages of its unions. The others are
    // passed over before their detail is composed. Needs the keys.
    void garderSeulement(const FamilleProche& famille) { m_famille = famille; }

    // The three lists of `mois`, every row from the first.
    void mois(int mois, Export& destination);

    // The anniversaries of the `jours` days from `debut` on, by date, read
    // from the lists of each month those days run through, in turn (a month
    // reached twice, at the start and at the end of the days, is read
    // twice): rows without a day are left out, each other row comes on each
    // day it falls on, with the age (births) or the years of marriage
    // (marriages, and the title that names them) reached that day. On one
    // day, births, marriages then deaths, each in its list order.
    void prochains(const QDate& debut, int jours, Export& destination);

private:
    SessionAnniversaires& m_session;
    bool m_avecCles;
    std::function<void()> m_avantChaqueLigne;
    std::optional<FamilleProche> m_famille;

    bool retenue(Genre genre, const Ligne& ligne) const;
};

} // namespace calendrino

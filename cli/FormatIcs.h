#pragma once

#include "cli/Anniversaire.h"

#include <QByteArray>

#include <optional>

namespace calendrino {

// An iCalendar (RFC 5545) export, written by libical, and the number of
// entries it could not place.
struct CalendrierIcs
{
    QByteArray octets;
    int laissesDeCote = 0;
};

// One all-day event per entry, from its original date (its year, the list's
// month, its day), repeated every year: a French summary ("Anniversaire de
// naissance : Élise MARTIN (1952)"), the detail body as description, and
// with `rappelJours` an alarm that many days before. An entry without a day
// or a year, or whose date does not exist, cannot be placed and is counted
// instead. A 29 February falls on the last day of February, so on 28
// February in common years. Each event's UID depends only on the dossier,
// the list, the date and who it is about (the spouses' keys for a
// marriage), so that importing a new export updates the events instead of
// adding them again; DTSTAMP is the start of today, in UTC. With the next
// days, an entry that falls twice in the period is one event.
CalendrierIcs enIcs(const Releve& releve, std::optional<int> rappelJours);

} // namespace calendrino

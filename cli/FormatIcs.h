#pragma once

#include "core/Export.h"

#include <QByteArray>
#include <QHash>

#include <optional>

namespace calendrino {

class Sortie;

// An iCalendar (RFC 5545) export, written by libical one event at a time: a
// calendar to import or subscribe to, without METHOD (it is no iTIP message:
// a PUBLISH would need an ORGANIZER, which RFC 5545 forbids on events that
// belong to one user's calendar only).
//
// One all-day event per entry, from its original date (its year, the list's
// month, its day), repeated every year: a French summary ("Anniversaire de
// naissance : Élise MARTIN (1952)"), the detail body as description, and
// with `rappelJours` an alarm that many days before. An entry without a day
// or a year, or whose date does not exist, cannot be placed and is counted
// instead. A 29 February falls on the last day of February, so on 28
// February in common years. With the next days, an entry that falls twice
// in the period is one event.
//
// Each event's UID is made of database keys only, the list, the dossier and
// the record key of the person (births, deaths) or of the union
// (marriages): "naissances-1-31@calendrino". Correcting a name or a date
// and importing a new export updates the event instead of adding another.
// Entries of the same key (a person with two birth events) are told apart
// by their rank in the export, from the second ("-2"). DTSTAMP is the start
// of the run in UTC. No control character reaches a property value: each is
// a blank, but for the line breaks of the detail body, written \n.
class ExportIcs : public Export
{
public:
    // The entries must carry their key (Collecte with its keys).
    ExportIcs(const Releve& releve, std::optional<int> rappelJours, Sortie& sortie);

    void commencer() override;
    void entree(const Anniversaire& anniversaire) override;
    void terminer() override;

    int laissesDeCote() const { return m_laissesDeCote; }

private:
    Releve m_releve;
    std::optional<int> m_rappelJours;
    Sortie& m_sortie;
    QByteArray m_fin; // what closes the calendar
    // By list and key, the events written so far.
    QHash<quint64, int> m_occurrences;
    int m_laissesDeCote = 0;
};

} // namespace calendrino

#pragma once

#include "cli/EvenementIcs.h"
#include "core/Export.h"

#include <optional>

namespace calendrino {

class Sortie;

// An iCalendar (RFC 5545) export, written one event at a time (EvenementIcs.h
// says what each event holds): a calendar to import or subscribe to, without
// METHOD (it is no iTIP message: a PUBLISH would need an ORGANIZER, which
// RFC 5545 forbids on events that belong to one user's calendar only). Each
// event starts on its original date (its year, the list's month, its day).
// Correcting a name or a date and importing a new export updates the event
// instead of adding another.
class ExportIcs : public Export
{
public:
    // The entries must carry their key (Collecte with its keys).
    ExportIcs(const Releve& releve, std::optional<int> rappelJours, Sortie& sortie);

    void commencer() override;
    void entree(const Anniversaire& anniversaire) override;
    void terminer() override;

    int laissesDeCote() const { return m_composeur.laissesDeCote(); }

private:
    ComposeurIcs m_composeur;
    Sortie& m_sortie;
};

} // namespace calendrino

#pragma once

#include "core/Export.h"
#include "core/MoisImprime.h"

namespace calendrino {

class PagesCalendrier;

// The printed calendar of the months read: gathers each month's
// anniversaries as they are read, as they fall in `annee`, and paints that
// month's pages at its end, so that no more than one month is held at once.
class ExportCalendrier : public Export
{
public:
    ExportCalendrier(int annee, PagesCalendrier& pages);

    void commencer() override {}
    void debutMois(int mois) override;
    void entree(const Anniversaire& anniversaire) override;
    void finMois() override;
    void terminer() override {}

private:
    int m_annee;
    PagesCalendrier& m_pages;
    MoisImprime m_mois;
};

} // namespace calendrino

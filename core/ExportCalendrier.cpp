/*
 * Gathers each month's entries into a MoisImprime for the export's year. At the month's end it
 * hands that month to the pages, then resets it so that no month is held over.
 */
#include "core/ExportCalendrier.h"

#include "core/PagesCalendrier.h"

namespace calendrino {

ExportCalendrier::ExportCalendrier(int annee, PagesCalendrier& pages)
    : m_annee(annee), m_pages(pages)
{}

void ExportCalendrier::debutMois(int mois)
{
    m_mois = MoisImprime{};
    m_mois.annee = m_annee;
    m_mois.mois = mois;
}

void ExportCalendrier::entree(const Anniversaire& anniversaire)
{
    placer(m_mois, anniversaire);
}

void ExportCalendrier::finMois()
{
    m_pages.imprimer(m_mois);
    m_mois = MoisImprime{};
}

} // namespace calendrino

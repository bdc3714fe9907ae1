/*
 * Forwards the export's steps to one ComposeurIcs: the calendar header first, the text of each
 * event it places, then the footer.
 */
#include "cli/FormatIcs.h"

#include "cli/Sortie.h"

namespace calendrino {

ExportIcs::ExportIcs(const Releve& releve, std::optional<int> rappelJours, Sortie& sortie)
    : m_composeur(releve, ManiereIcs{rappelJours, std::nullopt, false}), m_sortie(sortie)
{}

void ExportIcs::commencer()
{
    m_sortie.ecrire(m_composeur.enTete());
}

void ExportIcs::entree(const Anniversaire& anniversaire)
{
    // Entries the composer declines write nothing.
    if (const std::optional<EvenementIcs> evenement = m_composeur.evenement(anniversaire))
        m_sortie.ecrire(evenement->texte);
}

void ExportIcs::terminer()
{
    m_sortie.ecrire(ComposeurIcs::fin());
}

} // namespace calendrino

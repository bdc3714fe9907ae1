/*
 * Forwards an entry only when it carries a key found among the family's unions (marriages) or
 * persons (births and deaths); keyless entries are dropped.
 */
#include "core/FiltreFamille.h"

namespace calendrino {

FiltreFamille::FiltreFamille(const FamilleProche& famille, Export& destination)
    : m_famille(famille), m_destination(destination)
{}

void FiltreFamille::entree(const Anniversaire& anniversaire)
{
    if (!anniversaire.cle)
        return;
    const QSet<qint32>& cles =
        anniversaire.genre == Genre::Mariage ? m_famille.unions : m_famille.personnes;
    if (cles.contains(*anniversaire.cle))
        m_destination.entree(anniversaire);
}

} // namespace calendrino

#pragma once

#include "core/Export.h"
#include "db/FamilleProche.h"

namespace calendrino {

// Hands an export only the anniversaries of a close family: the births and
// deaths of its persons, the marriages of its unions. The entries must carry
// their key (Collecte with its keys); the months and lists still begin and
// end, empty or not.
class FiltreFamille : public Export
{
public:
    FiltreFamille(const FamilleProche& famille, Export& destination);

    void commencer() override { m_destination.commencer(); }
    void debutMois(int mois) override { m_destination.debutMois(mois); }
    void debutListe(Genre genre) override { m_destination.debutListe(genre); }
    void entree(const Anniversaire& anniversaire) override;
    void finListe() override { m_destination.finListe(); }
    void finMois() override { m_destination.finMois(); }
    void terminer() override { m_destination.terminer(); }

private:
    const FamilleProche& m_famille;
    Export& m_destination;
};

} // namespace calendrino

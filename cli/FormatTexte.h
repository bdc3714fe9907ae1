#pragma once

#include "core/Export.h"

#include <QList>
#include <QStringList>

namespace calendrino {

class Sortie;

// The export as text for a reader, UTF-8: today's line as the window writes
// it, then for one month the births, marriages and deaths under French
// headings, with the columns of the window's grids; for the next days one
// table by date (Date, Liste, Nom, Année, Ans: the age reached for a birth,
// the years of marriage reached for a marriage, the age at death for a
// death). Texts left-aligned and numbers right-aligned in their columns. A
// table is written once its list has been read, since its columns are as
// wide as their widest cell: until then it holds the cells of its rows.
class ExportTexte : public Export
{
public:
    ExportTexte(const Releve& releve, Sortie& sortie);

    void commencer() override;
    void debutMois(int mois) override;
    void debutListe(Genre genre) override;
    void entree(const Anniversaire& anniversaire) override;
    void finListe() override;
    void terminer() override;

private:
    Releve m_releve;
    Sortie& m_sortie;
    int m_mois = 0;
    Genre m_genre = Genre::Naissance;
    QList<QStringList> m_lignes;
};

} // namespace calendrino

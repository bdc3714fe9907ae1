#pragma once

#include <QtGlobal>

namespace calendrino {

class ListeAnniversaires;

// The three anniversary lists of the main window, handled together in the
// orders the program uses: closed and opened births, deaths, marriages;
// positioned births, marriages, deaths.
struct TroisListes
{
    ListeAnniversaires& naissances;
    ListeAnniversaires& mariages;
    ListeAnniversaires& deces;
};

// What the stored settings select: the item index of the births and of the
// marriages selections (only 0 restricts to the living) and the threshold
// year of the deaths list (0 or less: every death).
struct Selections
{
    int naissances = 0;
    int mariages = 0;
    int anneeSeuilDeces = 0;
};

void fermerListes(TroisListes& listes);
// With the lists closed: builds their statements and binds the month and the
// dossier. With `avecCles`, each statement also gives the record key of what
// its row is about (requeteAvecCles).
void preparerListes(TroisListes& listes, const Selections& selections, qint32 mois, qint32 dossier,
                    bool avecCles = false);
// Throws ErreurBase when a list cannot be opened; the lists opened before it stay open.
void ouvrirListes(TroisListes& listes);
// Moves each list to its first row of `jour` or later (its last row when there is none).
void positionnerListes(TroisListes& listes, int jour);
// Runs the lists again for another month, the rest as last prepared; not positioned.
void changerMois(TroisListes& listes, qint32 mois);

} // namespace calendrino

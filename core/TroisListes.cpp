/*
 * Drives the three anniversary lists as one. preparerListes builds each statement and binds the
 * month and the dossier while the lists are closed, and ouvrirListes runs them. positionnerListes
 * moves each one to a day. changerMois closes them, rebinds only the month and reopens them. The
 * bound positions kMois and kDossier are the same for every statement.
 */
#include "core/TroisListes.h"

#include "db/ListeAnniversaires.h"
#include "db/RequetesAnniversaires.h"

namespace calendrino {

namespace {

// Positions at which lier binds the month and the dossier in each list's statement.
constexpr int kMois = 0;
constexpr int kDossier = 1;

} // namespace

void fermerListes(TroisListes& listes)
{
    listes.naissances.fermer();
    listes.deces.fermer();
    listes.mariages.fermer();
}

void preparerListes(TroisListes& listes, const Selections& selections, qint32 mois, qint32 dossier,
                    bool avecCles)
{
    // Applied to all three texts alike, so either every list returns record keys or none does.
    const auto requete = [avecCles](const QString& texte) {
        return avecCles ? requeteAvecCles(texte) : texte;
    };
    listes.naissances.definirRequete(requete(requeteNaissances(selections.naissances)));
    listes.mariages.definirRequete(requete(requeteMariages(selections.mariages)));
    listes.deces.definirRequete(requete(requeteDeces(selections.anneeSeuilDeces)));
    for (ListeAnniversaires* liste : {&listes.naissances, &listes.deces, &listes.mariages}) {
        liste->lier(kMois, mois);
        liste->lier(kDossier, dossier);
    }
}

void ouvrirListes(TroisListes& listes)
{
    listes.naissances.ouvrir();
    listes.deces.ouvrir();
    listes.mariages.ouvrir();
}

void positionnerListes(TroisListes& listes, int jour)
{
    listes.naissances.positionnerSur(jour);
    listes.mariages.positionnerSur(jour);
    listes.deces.positionnerSur(jour);
}

void changerMois(TroisListes& listes, qint32 mois)
{
    // Closed first, since a list's parameters are bound while it is closed, as preparerListes also
    // requires.
    fermerListes(listes);
    for (ListeAnniversaires* liste : {&listes.naissances, &listes.deces, &listes.mariages})
        liste->lier(kMois, mois);
    ouvrirListes(listes);
}

} // namespace calendrino

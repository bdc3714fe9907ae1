/*
 * Turns the session's anniversary lists into Anniversaire entries for the exports. lireMois reads
 * one month's three lists in window order, and lireProchains reads every month its day range
 * touches and fans each row out to the days it falls on. Both walk each list through the same
 * cursor helper and rebuild each row with lireAnniversaire. Moving the session to a month replaces
 * what its lists hold, so a list is read only after allerAuMois.
 */
#include "cli/Collecte.h"

#include "cli/Calendrier.h"
#include "core/DetailMariage.h"
#include "core/DetailPersonne.h"
#include "core/SessionAnniversaires.h"
#include "core/TitreMariage.h"

#include <algorithm>
#include <array>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

std::optional<QString> texteOuNul(const Ligne& ligne, const QString& colonne)
{
    if (ligne.estNul(colonne))
        return std::nullopt;
    return ligne.texte(colonne);
}

std::optional<qint32> entierOuNul(const Ligne& ligne, const QString& colonne)
{
    if (ligne.estNul(colonne))
        return std::nullopt;
    return ligne.entier(colonne);
}

// mois and rang stay 0 here; the callers set them.
Anniversaire lireAnniversaire(Genre genre, const Ligne& ligne, RequeteEnfants& enfants)
{
    Anniversaire lu;
    lu.genre = genre;
    lu.jour = entierOuNul(ligne, u"JOUR"_s);
    lu.annee = entierOuNul(ligne, u"ANNEE"_s);
    if (genre == Genre::Mariage) {
        lu.mari = texteOuNul(ligne, u"MARI"_s);
        lu.femme = texteOuNul(ligne, u"FEMME"_s);
        lu.noce = entierOuNul(ligne, u"NOCE"_s);
        lu.cleMari = entierOuNul(ligne, u"UNION_MARI"_s);
        lu.cleFemme = entierOuNul(ligne, u"UNION_FEMME"_s);
        // The callback runs the session's children statement on the couple's two keys, so a
        // marriage's body can list their children.
        const DetailMariage detail = composerMariage(
            ligne, [&](qint32 mari, qint32 femme) { return enfants.executer(mari, femme); });
        lu.titre = TitreMariage(detail.ans, detail.avecNoces);
        lu.texte = detail.corps;
    } else {
        lu.nom = texteOuNul(ligne, u"NOM"_s);
        lu.prenom = texteOuNul(ligne, u"PRENOM"_s);
        lu.age = entierOuNul(ligne, u"AGE"_s);
        const DetailPersonne detail =
            genre == Genre::Naissance ? composerNaissance(ligne) : composerDeces(ligne);
        lu.titre = detail.titre;
        lu.texte = detail.corps;
    }
    return lu;
}

struct ListeDuGenre
{
    Genre genre;
    // A reference into the session, so it is valid only while the session lives.
    ListeAnniversaires& liste;
};

// The lists in the order the window shows them, top to bottom.
std::array<ListeDuGenre, 3> listes(SessionAnniversaires& session)
{
    return {{{Genre::Naissance, session.naissances()},
             {Genre::Mariage, session.mariages()},
             {Genre::Deces, session.deces()}}};
}

// Hands each row of `liste`, from the first, with its place in the list.
void parcourir(ListeAnniversaires& liste,
               const std::function<void(const Ligne& ligne, int rang)>& lire)
{
    // The cursor is the list's own, so a walk starts over at the first row and leaves the list at
    // its end.
    int rang = 0;
    for (liste.premier(); !liste.fin(); liste.suivant())
        lire(liste.ligneCourante(), rang++);
}

// The row as it reads on `date`: the age or the years of marriage reached
// that year, null without a year.
Ligne atteintLe(const Ligne& ligne, Genre genre, const QDate& date)
{
    // A death's age is the age at death, which does not change with the day.
    if (genre == Genre::Deces)
        return ligne;
    const QString annee = u"ANNEE"_s;
    // Worked in qint64 so the subtraction cannot overflow; ANNEE 1950 read on 2030-03-04 gives AGE
    // 80.
    return ligne.avec(genre == Genre::Naissance ? u"AGE"_s : u"NOCE"_s,
                      ligne.estNul(annee) ? QVariant()
                                          : QVariant(qint64(date.year()) - ligne.entier(annee)));
}

} // namespace

AnniversairesDuMois lireMois(SessionAnniversaires& session, int mois)
{
    // Re-reads the three lists for `mois`, so any earlier month's rows are gone.
    session.allerAuMois(mois);
    AnniversairesDuMois lus;
    lus.mois = mois;
    for (const ListeDuGenre& liste : listes(session)) {
        QList<Anniversaire>& cible = liste.genre == Genre::Naissance ? lus.naissances
                                     : liste.genre == Genre::Mariage ? lus.mariages
                                                                     : lus.deces;
        parcourir(liste.liste, [&](const Ligne& ligne, int rang) {
            Anniversaire lu = lireAnniversaire(liste.genre, ligne, session.enfants());
            lu.mois = mois;
            lu.rang = rang;
            cible << lu;
        });
    }
    return lus;
}

QList<Anniversaire> lireProchains(SessionAnniversaires& session, const QDate& debut, int jours)
{
    // The range is inclusive: debut 30 March with jours 5 gives fin 3 April.
    const QDate fin = debut.addDays(jours - 1);
    QList<Anniversaire> lus;
    for (const int mois : moisParcourus(debut, fin)) {
        session.allerAuMois(mois);
        for (const ListeDuGenre& liste : listes(session)) {
            parcourir(liste.liste, [&](const Ligne& ligne, int rang) {
                const QString jour = u"JOUR"_s;
                // Rows without a day cannot be placed on a date, so they are dropped.
                if (ligne.estNul(jour))
                    return;
                // One entry per matching date, each keeping the row's rang and its own age or
                // years of marriage for that year.
                for (const QDate& date : joursAnniversaire(mois, ligne.entier(jour), debut, fin)) {
                    Anniversaire lu = lireAnniversaire(
                        liste.genre, atteintLe(ligne, liste.genre, date), session.enfants());
                    lu.mois = mois;
                    lu.rang = rang;
                    lu.date = date;
                    lus << lu;
                }
            });
        }
    }
    // Stable, so entries with the same date and genre keep the order they were read in: month by
    // month, then list order.
    std::stable_sort(lus.begin(), lus.end(), [](const Anniversaire& a, const Anniversaire& b) {
        if (a.date != b.date)
            return a.date < b.date;
        // Genre runs as the window shows the lists: births, marriages, deaths.
        return int(a.genre) < int(b.genre);
    });
    return lus;
}

} // namespace calendrino

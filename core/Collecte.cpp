/*
 * Reads a session's three anniversary lists and hands each row to an Export as an Anniversaire
 * carrying its grid columns and detail text. mois() walks every row of one month's lists.
 * prochains() walks each month that a span of days runs through and merges the three lists by
 * date, with one Curseur per list. A Curseur moves the session's own list position, so each cursor
 * rewinds its list when built. The family filter and the per-row callback apply in both walks,
 * before any detail is composed.
 */
#include "core/Collecte.h"

#include "core/Calendrier.h"
#include "core/DetailMariage.h"
#include "core/DetailPersonne.h"
#include "core/Export.h"
#include "core/SessionAnniversaires.h"
#include "core/TitreMariage.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kJour = u"JOUR"_s;

// Together with entierOuNul below, turns a null column into an empty optional instead of reading
// it as text or an integer.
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

// A marriage's title comes from the years and running flag given by composerMariage, which fetches
// the children through the session's query with the husband's and wife's keys. CLE is read only
// with avecCle, which needs a session started with the keys.
Anniversaire lireAnniversaire(Genre genre, const Ligne& ligne, RequeteEnfants& enfants,
                              bool avecCle)
{
    Anniversaire lu;
    lu.genre = genre;
    lu.jour = entierOuNul(ligne, kJour);
    lu.annee = entierOuNul(ligne, u"ANNEE"_s);
    if (avecCle)
        lu.cle = entierOuNul(ligne, u"CLE"_s);
    if (genre == Genre::Mariage) {
        lu.mari = texteOuNul(ligne, u"MARI"_s);
        lu.femme = texteOuNul(ligne, u"FEMME"_s);
        lu.noce = entierOuNul(ligne, u"NOCE"_s);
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
    ListeAnniversaires& liste;
};

// The lists in the order the window shows them, top to bottom.
std::array<ListeDuGenre, 3> listes(SessionAnniversaires& session)
{
    // prochains relies on this order (births, marriages, deaths) to break ties on one day.
    return {{{Genre::Naissance, session.naissances()},
             {Genre::Mariage, session.mariages()},
             {Genre::Deces, session.deces()}}};
}

// The row as it reads on `date`: the age or the years of marriage reached
// that year, null without a year.
Ligne atteintLe(const Ligne& ligne, Genre genre, const QDate& date)
{
    // Only births and marriages have a count that grows with the year, so a death's row is
    // returned unchanged.
    if (genre == Genre::Deces)
        return ligne;
    const QString annee = u"ANNEE"_s;
    // With ANNEE 1990 read on 2025-06-01, AGE (or NOCE) becomes 35; the subtraction is done in 64
    // bits.
    return ligne.avec(genre == Genre::Naissance ? u"AGE"_s : u"NOCE"_s,
                      ligne.estNul(annee) ? QVariant()
                                          : QVariant(qint64(date.year()) - ligne.entier(annee)));
}

// A list walked over the days from `du` to `au`, all of one month of one
// year: its rows that fall on one of those days, in list order, each with
// the day it falls on. The list runs by day, rows without a day last, so
// that the walk stops at the first row past `au`.
class Curseur
{
public:
    // Rewinds the list, then moves to its first matching row, so each list feeds only one cursor
    // at a time.
    Curseur(const ListeDuGenre& liste, const QDate& du, const QDate& au)
        : m_genre(liste.genre), m_liste(liste.liste), m_du(du), m_au(au)
    {
        m_liste.premier();
        chercher();
    }

    bool fini() const { return !m_date.isValid(); }
    Genre genre() const { return m_genre; }
    const QDate& date() const { return m_date; }
    const Ligne& ligne() const { return m_ligne; }

    void suivant()
    {
        m_liste.suivant();
        chercher();
    }

private:
    // From the current row on, the first that falls on one of the days.
    void chercher()
    {
        // Example with du 20 March and au 31 March: day 15 is skipped, day 25 is kept, and a null
        // day ends the walk. An impossible day such as 30 February is skipped, not stopped on.
        for (; !m_liste.fin(); m_liste.suivant()) {
            m_ligne = m_liste.ligneCourante();
            if (m_ligne.estNul(kJour))
                break;
            const QDate date = jourAnniversaire(m_du.year(), m_du.month(), m_ligne.entier(kJour));
            if (!date.isValid() || date < m_du)
                continue;
            if (date > m_au)
                break;
            m_date = date;
            return;
        }
        m_date = QDate();
    }

    Genre m_genre;
    ListeAnniversaires& m_liste;
    QDate m_du;
    QDate m_au;
    QDate m_date;
    Ligne m_ligne;
};

} // namespace

Collecte::Collecte(SessionAnniversaires& session, bool avecCles,
                   std::function<void()> avantChaqueLigne)
    : m_session(session), m_avecCles(avecCles), m_avantChaqueLigne(std::move(avantChaqueLigne))
{}

// Without a family, every row passes. With one, a keyless row never passes, and marriages are
// looked up among unions, the others among persons.
bool Collecte::retenue(Genre genre, const Ligne& ligne) const
{
    if (!m_famille)
        return true;
    const QString cle = u"CLE"_s;
    if (ligne.estNul(cle))
        return false;
    const QSet<qint32>& cles = genre == Genre::Mariage ? m_famille->unions : m_famille->personnes;
    return cles.contains(ligne.entier(cle));
}

void Collecte::mois(int mois, Export& destination)
{
    m_session.allerAuMois(mois);
    destination.debutMois(mois);
    for (const ListeDuGenre& liste : listes(m_session)) {
        destination.debutListe(liste.genre);
        for (liste.liste.premier(); !liste.liste.fin(); liste.liste.suivant()) {
            // Runs before the filter, so a stop can end the reading even among rows that are
            // passed over.
            if (m_avantChaqueLigne)
                m_avantChaqueLigne();
            if (!retenue(liste.genre, liste.liste.ligneCourante()))
                continue;
            Anniversaire lu = lireAnniversaire(liste.genre, liste.liste.ligneCourante(),
                                               m_session.enfants(), m_avecCles);
            lu.mois = mois;
            destination.entree(lu);
        }
        destination.finListe();
    }
    destination.finMois();
}

void Collecte::prochains(const QDate& debut, int jours, Export& destination)
{
    // The last day is included: 25 March with 10 days ends on 3 April. With 0 days, fin falls
    // before debut and no cursor finds a row.
    const QDate fin = debut.addDays(jours - 1);
    for (QDate premier(debut.year(), debut.month(), 1); premier <= fin;
         premier = premier.addMonths(1)) {
        m_session.allerAuMois(premier.month());
        const QDate du = std::max(debut, premier);
        // The part of the span in this month: for 25 March to 3 April, that is 25–31 March, then
        // 1–3 April.
        const QDate au = std::min(fin, premier.addMonths(1).addDays(-1));
        const std::array<ListeDuGenre, 3> troisListes = listes(m_session);
        std::array<Curseur, 3> curseurs{Curseur(troisListes[0], du, au),
                                        Curseur(troisListes[1], du, au),
                                        Curseur(troisListes[2], du, au)};
        for (;;) {
            // The earliest day; on the same day, the first list.
            Curseur* prochain = nullptr;
            for (Curseur& curseur : curseurs) {
                // The strict < keeps the earlier list on a tie.
                if (!curseur.fini() && (!prochain || curseur.date() < prochain->date()))
                    prochain = &curseur;
            }
            if (!prochain)
                break;
            if (m_avantChaqueLigne)
                m_avantChaqueLigne();
            // A passed-over row still advances its cursor; otherwise the loop would pick it again.
            if (!retenue(prochain->genre(), prochain->ligne())) {
                prochain->suivant();
                continue;
            }
            Anniversaire lu =
                lireAnniversaire(prochain->genre(),
                                 atteintLe(prochain->ligne(), prochain->genre(), prochain->date()),
                                 m_session.enfants(), m_avecCles);
            lu.mois = premier.month();
            lu.date = prochain->date();
            destination.entree(lu);
            prochain->suivant();
        }
    }
}

} // namespace calendrino

/*
 * Generates a deterministic family tree. genererArbre splits the persons among the dossiers, and
 * one Generateur builds each dossier as up to twelve generations, sharing one Hasard and the Arbre
 * it fills. Each generation's persons take their parents from the couples made in the generation
 * before, and are then paired into couples in turn. Keys therefore stay the vector positions plus
 * one, and parents are always created before their children. Every draw comes from the one Hasard
 * in a fixed order, so moving or adding any draw changes every later person for the same seed.
 */
#include "demo/Arbre.h"

#include "demo/Hasard.h"
#include "demo/Noms.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace calendrino {

namespace {

constexpr int kGenerations = 12;
constexpr double kCroissance = 1.15;  // each generation about 15 % larger than the one before
constexpr int kPremiereAnnee = 1640;  // births of the founders
constexpr int kEcartGenerations = 28; // years between two generations

// Days of `mois` (1 to 12) in `annee` by the Gregorian rule: 1900 gives February 28 days, 1704 and
// 2000 give it 29.
int joursDansMois(int annee, int mois)
{
    static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
    return mois == 2 && bissextile ? 29 : jours[mois - 1];
}

// A date in the given year; about 2 % have no day.
Date dateDansAnnee(Hasard& hasard, int annee, int moisMinimum = 1)
{
    // The month is drawn even when the day is not, so the 2 % without a day still have a month;
    // `moisMinimum` keeps the month no earlier than a given one.
    Date date{annee, hasard.entre(moisMinimum, 12), 0};
    if (!hasard.chance(2.0))
        date.jour = hasard.entre(1, joursDansMois(annee, date.mois));
    return date;
}

// Compares month, then day, ignoring the year; a day of 0 sorts before every known day of the same
// month.
bool avant(const Date& a, const Date& b)
{
    return std::tie(a.mois, a.jour) < std::tie(b.mois, b.jour);
}

class Generateur
{
public:
    Generateur(Arbre& arbre, std::uint64_t graine, int anneeReference)
        : m_arbre(arbre), m_hasard(graine), m_reference(anneeReference)
    {}

    // Sizes grow by kCroissance per generation and are divided by their sum. For 100 persons the
    // sum is about 29.0, so generation 0 gets lround(100 / 29.0) = 3 and generation 11 about 16.
    // The last generation, or any whose rounded size exceeds what is left, takes the remainder, so
    // the sizes add up to `personnes` exactly.
    void dossier(int cle, int personnes)
    {
        std::vector<int> couplesPrecedents;
        double somme = 0;
        for (int k = 0; k < kGenerations; ++k)
            somme += std::pow(kCroissance, k);
        int restantes = personnes;
        for (int k = 0; k < kGenerations && restantes > 0; ++k) {
            int taille =
                static_cast<int>(std::lround(personnes * std::pow(kCroissance, k) / somme));
            if (k == kGenerations - 1 || taille > restantes)
                taille = restantes;
            restantes -= taille;
            std::vector<int> generation;
            for (int i = 0; i < taille; ++i)
                generation.push_back(personne(cle, k, couplesPrecedents));
            // Only the couples of the generation just made become parents of the next one; earlier
            // couples get no more children.
            couplesPrecedents = marier(cle, generation);
        }
    }

private:
    int personne(int dossier, int generation, const std::vector<int>& couplesParents)
    {
        Personne p;
        // The key comes from the current size, which keeps personnes[i].cle == i + 1 as long as
        // persons are only appended.
        p.cle = static_cast<int>(m_arbre.personnes.size()) + 1;
        p.dossier = dossier;
        p.sexe = m_hasard.entre(1, 2);
        p.prenom = p.sexe == 1 ? m_hasard.entre(0, std::size(kPrenomsHommes) - 1)
                               : m_hasard.entre(0, std::size(kPrenomsFemmes) - 1);
        // Founders are born around kPremiereAnnee plus 28 years per generation, give or take 12;
        // for generation 0 that is 1628 to 1652.
        int annee = kPremiereAnnee + kEcartGenerations * generation + m_hasard.entre(-12, 12);
        p.nom = m_hasard.entre(0, std::size(kNoms) - 1);
        if (!couplesParents.empty()) {
            const Couple& parents = m_arbre.couples[static_cast<std::size_t>(
                couplesParents[m_hasard.suivant() % couplesParents.size()] - 1)];
            p.pere = parents.mari;
            p.mere = parents.femme;
            // About 3 % lose the mother and, of the rest, about 2 % lose the father, so the two
            // are never both unknown.
            if (m_hasard.chance(3.0))
                p.mere = 0;
            else if (m_hasard.chance(2.0))
                p.pere = 0;
            // The surname follows the father, or the couple's husband when the father was dropped.
            p.nom =
                m_arbre.personnes[static_cast<std::size_t>((p.pere ? p.pere : parents.mari) - 1)]
                    .nom;
            // Children come 1 to 10 years after the marriage, or after the later partner's birth
            // year plus 22 when the couple never married.
            const int anneeParents =
                parents.mariage ? parents.date.annee : naissanceAinee(parents) + 22;
            annee = anneeParents + m_hasard.entre(1, 10);
            // Children of the youngest couples are spread over the last years
            // rather than all born in the reference year.
            if (annee > m_reference)
                annee = std::max(naissanceAinee(parents) + 16, m_reference - m_hasard.entre(0, 15));
        }
        // Never born after the reference year, whichever branch set `annee`.
        annee = std::min(annee, m_reference);
        p.naissance = dateDansAnnee(m_hasard, annee);
        p.villeNaissance = m_hasard.entre(0, std::size(kVilles) - 1);

        // About 5 % get a life of 0 to 15 years; the others get 45 to 98.
        const int duree = m_hasard.chance(5.0) ? m_hasard.entre(0, 15) : m_hasard.entre(45, 98);
        const int anneeDeces = annee + duree;
        // Strictly before the reference year: a death that would fall in that year leaves the
        // person alive.
        if (anneeDeces < m_reference) {
            p.decede = true;
            p.evenementDeces = !m_hasard.chance(3.0);
            // A death in the birth year is drawn from the birth month onward. In the same month
            // its day is raised to the birth day, so a dated death never comes before a dated
            // birth.
            p.deces = dateDansAnnee(m_hasard, anneeDeces, duree == 0 ? p.naissance.mois : 1);
            if (duree == 0 && p.deces.jour != 0 && p.naissance.jour > p.deces.jour &&
                p.deces.mois == p.naissance.mois)
                p.deces.jour = p.naissance.jour;
            // The age is the year gap, one less when the death's month and day come before the
            // birth's: born 10 May 1700 and dead 3 March 1760 gives 59.
            p.ageAuDeces = duree - (duree > 0 && avant(p.deces, p.naissance) ? 1 : 0);
            p.villeDeces = m_hasard.entre(0, std::size(kVilles) - 1);
        }
        m_arbre.personnes.push_back(p);
        return p.cle;
    }

    // Returns the later of the two partners' birth years, that is the younger partner's.
    int naissanceAinee(const Couple& couple) const
    {
        return std::max(
            m_arbre.personnes[static_cast<std::size_t>(couple.mari - 1)].naissance.annee,
            m_arbre.personnes[static_cast<std::size_t>(couple.femme - 1)].naissance.annee);
    }

    // Pairs men and women of one generation; about one in twenty-five men
    // marries a second time. Gives the couples that will have children.
    std::vector<int> marier(int dossier, const std::vector<int>& generation)
    {
        // Men and women keep their order of creation, and women are taken in that order, so
        // unmatched women are always the last ones.
        std::vector<int> hommes, femmes;
        for (int cle : generation)
            (m_arbre.personnes[static_cast<std::size_t>(cle - 1)].sexe == 1 ? hommes : femmes)
                .push_back(cle);
        std::vector<int> couples;
        std::size_t f = 0;
        for (std::size_t h = 0; h < hommes.size() && f < femmes.size(); ++h) {
            // About 15 % of men stay single; the loop stops when the women run out.
            if (!m_hasard.chance(85.0))
                continue;
            couples.push_back(couple(dossier, hommes[h], femmes[f++]));
            // About 4 % of the men who marry also take a second wife, when one is left; both
            // couples are returned and both can have children.
            if (f < femmes.size() && m_hasard.chance(4.0))
                couples.push_back(couple(dossier, hommes[h], femmes[f++]));
        }
        return couples;
    }

    int couple(int dossier, int mari, int femme)
    {
        Couple c;
        c.cle = static_cast<int>(m_arbre.couples.size()) + 1;
        c.dossier = dossier;
        c.mari = mari;
        c.femme = femme;
        // The marriage year is the later birth year plus 18 to 28.
        const int annee = naissanceAinee(c) + m_hasard.entre(18, 28);
        // Unions that would marry after the reference year, and about 5 % of the others, stay
        // couples without a marriage, date, town or description.
        c.mariage = annee <= m_reference && m_hasard.chance(95.0);
        if (c.mariage) {
            c.date = dateDansAnnee(m_hasard, annee);
            c.ville = m_hasard.entre(0, std::size(kVilles) - 1);
            if (m_hasard.chance(20.0))
                c.description = m_hasard.entre(0, std::size(kDescriptions) - 1);
        }
        m_arbre.couples.push_back(c);
        return c.cle;
    }

    Arbre& m_arbre;
    Hasard m_hasard;
    int m_reference;
};

} // namespace

// Persons are split as evenly as possible, the first dossiers taking one extra: 10 persons over 3
// dossiers gives 4, 3 and 3. `dossiers` must be above 0.
Arbre genererArbre(int personnes, int dossiers, std::uint64_t graine, int anneeReference)
{
    Arbre arbre;
    arbre.dossiers = dossiers;
    // Reserved so the vector does not reallocate as it grows to `personnes` entries.
    arbre.personnes.reserve(static_cast<std::size_t>(personnes));
    Generateur generateur(arbre, graine, anneeReference);
    for (int d = 1; d <= dossiers; ++d)
        generateur.dossier(d, personnes / dossiers + (d <= personnes % dossiers ? 1 : 0));
    return arbre;
}

} // namespace calendrino

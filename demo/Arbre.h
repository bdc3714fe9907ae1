#pragma once

#include <cstdint>
#include <vector>

namespace calendrino {

// A synthetic French family tree, in memory: persons with their birth and
// death, couples with their marriage. Names and towns are indexes into the
// tables of Noms.h, so a tree of a million persons stays small.
struct Date
{
    int annee = 0;
    int mois = 0;
    int jour = 0; // 0 when the day is unknown
};

struct Personne
{
    int cle = 0;
    int dossier = 0;
    int nom = 0;
    int prenom = 0;
    int sexe = 1; // 1 man, 2 woman
    Date naissance;
    int villeNaissance = 0;
    bool decede = false;
    bool evenementDeces = false; // false: recorded as dead without a death event
    Date deces;
    int villeDeces = 0;
    int ageAuDeces = 0;
    int pere = 0; // 0: unknown
    int mere = 0;
};

struct Couple
{
    int cle = 0;
    int dossier = 0;
    int mari = 0;
    int femme = 0;
    bool mariage = false; // a MARR event
    Date date;
    int ville = 0;
    int description = -1; // -1: none
};

struct Arbre
{
    std::vector<Personne> personnes; // persons[i].cle == i + 1
    std::vector<Couple> couples;     // couples[i].cle == i + 1
    int dossiers = 0;
};

// The same arguments always give the same tree. Dates run up to the year
// `anneeReference`; persons whose life would go beyond it are alive.
Arbre genererArbre(int personnes, int dossiers, std::uint64_t graine, int anneeReference = 2025);

} // namespace calendrino

/*
 * Fixed UTF-8 tables from which the generated trees draw surnames, first names, towns with their
 * postal codes, marriage descriptions and French month names. The tree stores indexes into them,
 * and the loader turns those indexes back into text. Changing the length or order of any table
 * changes what a given seed produces, since the draws depend on the table sizes and positions.
 */
#pragma once

namespace calendrino {

// Names, first names and towns of the generated trees, in UTF-8.
struct Ville
{
    // The town name and postal code, written to the town and CP columns of each event.
    const char* nom;
    const char* codePostal;
};

// Surnames in upper case; they also give the dossier names, wrapping around when there are more
// dossiers than names.
inline constexpr const char* kNoms[] = {
    "MARTIN",   "BERNARD", "DUBOIS",    "THOMAS",   "ROBERT",   "RICHARD",  "PETIT",    "DURAND",
    "LEROY",    "MOREAU",  "SIMON",     "LAURENT",  "LEFÈVRE",  "MICHEL",   "GARCIA",   "DAVID",
    "BERTRAND", "ROUX",    "VINCENT",   "FOURNIER", "MOREL",    "GIRARD",   "ANDRÉ",    "MERCIER",
    "DUPONT",   "LAMBERT", "BONNET",    "FRANÇOIS", "MARTINEZ", "LEGRAND",  "GARNIER",  "FAURE",
    "ROUSSEAU", "BLANC",   "GUÉRIN",    "MULLER",   "HENRY",    "ROUSSEL",  "NICOLAS",  "PERRIN",
    "MORIN",    "MATHIEU", "CLÉMENT",   "GAUTHIER", "DUMONT",   "LOPEZ",    "FONTAINE", "CHEVALIER",
    "ROBIN",    "MASSON",  "SANCHEZ",   "NOËL",     "BENOÎT",   "BÉRANGER", "MÉNARD",   "CHÉNIER",
    "PÂRIS",    "LECLÈRE", "DESCHÊNES", "BRISSAC",  "HÉBERT",   "JOLIVET",  "MÉRIMÉE",  "GAÏTAN",
};

// Men's first names, used for sexe 1, while kPrenomsFemmes serves sexe 2. Both are indexed by the
// same field, so a person's index is only valid in the table of their sex.
inline constexpr const char* kPrenomsHommes[] = {
    "Jean",     "Pierre", "Louis",   "Joseph", "André",   "Henri",  "René",     "Jacques",
    "François", "Marcel", "Gérard",  "Michel", "Émile",   "Jérôme", "Joël",     "Loïc",
    "Noël",     "Benoît", "Étienne", "Théo",   "Raphaël", "Anaël",  "Mathéo",   "Léon",
    "Hervé",    "Aimé",   "Gaëtan",  "Félix",  "Rémi",    "Cédric", "Frédéric", "Sébastien",
};

inline constexpr const char* kPrenomsFemmes[] = {
    "Marie",    "Jeanne",  "Françoise", "Hélène",    "Élise",  "Zoé",      "Anaïs",     "Cécile",
    "Thérèse",  "Gaëlle",  "Noémie",    "Léa",       "Chloé",  "Inès",     "Mélanie",   "Amélie",
    "Josèphe",  "Renée",   "Madeleine", "Geneviève", "Agnès",  "Béatrice", "Célestine", "Clémence",
    "Éléonore", "Héloïse", "Joséphine", "Lucie",     "Maëlle", "Pénélope", "Suzanne",   "Valérie",
};

// Towns for births, deaths and marriages; the postal codes are kept as text, so leading zeros
// survive.
inline constexpr Ville kVilles[] = {
    {"Paris", "75001"},     {"Lyon", "69001"},      {"Marseille", "13001"},
    {"Besançon", "25000"},  {"Orléans", "45000"},   {"Nîmes", "30000"},
    {"Béziers", "34500"},   {"Évreux", "27000"},    {"Saint-Étienne", "42000"},
    {"Angoulême", "16000"}, {"Châlons", "51000"},   {"Sète", "34200"},
    {"Pontoise", "95000"},  {"Rennes", "35000"},    {"Nantes", "44000"},
    {"Brest", "29200"},     {"Caen", "14000"},      {"Rouen", "76000"},
    {"Amiens", "80000"},    {"Lille", "59000"},     {"Reims", "51100"},
    {"Dijon", "21000"},     {"Mâcon", "71000"},     {"Clermont-Ferrand", "63000"},
    {"Limoges", "87000"},   {"Périgueux", "24000"}, {"Tulle", "19000"},
    {"Millau", "12100"},    {"Alès", "30100"},      {"Aix-en-Provence", "13100"},
    {"Fréjus", "83600"},    {"Grasse", "06130"},    {"Chambéry", "73000"},
    {"Annecy", "74000"},    {"Épinal", "88000"},    {"Nancy", "54000"},
    {"Metz", "57000"},      {"Colmar", "68000"},    {"Troyes", "10000"},
    {"Auxerre", "89000"},
};

// Optional marriage descriptions, given to about 20 % of the marriages.
inline constexpr const char* kDescriptions[] = {
    "Mariage religieux",
    "Contrat de mariage chez Maître Lefèvre",
    "Témoins : les frères des époux",
    "Mariage civil célébré à la mairie",
    "Publication des bans le mois précédent",
};

// Month names in lower case, indexed by month − 1 when dates are written out.
inline constexpr const char* kMois[] = {"janvier",   "février", "mars",     "avril",
                                        "mai",       "juin",    "juillet",  "août",
                                        "septembre", "octobre", "novembre", "décembre"};

} // namespace calendrino

/*
 * Gives each anniversary list its columns in display order: the title shown, the result column it
 * reads, and whether it holds numbers. Day, year and age are numeric and names are text. The
 * marriages list has no age column.
 */
#include "core/ColonnesAnniversaires.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QList<ColonneAnniversaire> colonnesNaissances()
{
    return {{u"J"_s, u"JOUR"_s, true},
            {u"Nom"_s, u"NOM"_s, false},
            {u"Prénom"_s, u"PRENOM"_s, false},
            {u"Naissance"_s, u"ANNEE"_s, true},
            {u"Age"_s, u"AGE"_s, true}};
}

QList<ColonneAnniversaire> colonnesMariages()
{
    return {{u"J"_s, u"JOUR"_s, true},
            {u"Mari"_s, u"MARI"_s, false},
            {u"Femme"_s, u"FEMME"_s, false},
            {u"Mariage"_s, u"ANNEE"_s, true}};
}

QList<ColonneAnniversaire> colonnesDeces()
{
    return {{u"J"_s, u"JOUR"_s, true},
            {u"Nom"_s, u"NOM"_s, false},
            {u"Prénom"_s, u"PRENOM"_s, false},
            {u"Décès"_s, u"ANNEE"_s, true},
            {u"Agé(e)"_s, u"AGE"_s, true}};
}

} // namespace calendrino

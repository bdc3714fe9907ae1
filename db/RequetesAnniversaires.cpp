/*
 * Builds the text of the three anniversary statements from fixed column lists, sources and
 * filters, each chosen piece ended by CR LF. Month and dossier stay named parameters, bound later
 * by the list, while the deaths year threshold is written into the text as a number.
 * requeteAvecCles() recognises a built statement by its exact selection prefix and splices a key
 * column into it, so both must use the same selection strings.
 */
#include "db/RequetesAnniversaires.h"

#include "db/ErreurBase.h"

#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString naissancesColonnes =
    u"SELECT i.nom,i.prenom,n.ev_ind_date_year as ANNEE,extract(DAY from  n.ev_ind_date) as "
    u"JOUR,extract(YEAR from CURRENT_DATE)-n.ev_ind_date_year as "
    u"AGE,i.date_naissance,n.ev_ind_ville as ville_naissance,n.ev_ind_cp as "
    u"cp_naissance,i.date_deces,i.decede,i.sexe,d.ev_ind_ville as ville_deces,d.ev_ind_cp as "
    u"cp_deces,p.nom as NOM_PERE,p.prenom as PRENOM_PERE,m.nom as NOM_MERE,m.prenom as "
    u"PRENOM_MERE,(select first 1 nom from proc_trouve_unions(0,n.ev_ind_kle_fiche) order by "
    u"annee_mariage desc)as NOM_CONJOINT,(select first 1 prenom  from "
    u"proc_trouve_unions(0,n.ev_ind_kle_fiche) order by annee_mariage desc)as PRENOM_CONJOINT"_s;
const QString naissancesSource =
    u" FROM evenements_ind n inner join individu i on i.cle_fiche = n.ev_ind_kle_fiche left "
    u"join individu p on p.cle_fiche = i.cle_pere left join individu m on m.cle_fiche = "
    u"i.cle_mere left join evenements_ind d on d.ev_ind_kle_fiche=n.ev_ind_kle_fiche and "
    u"d.ev_ind_type='DEAT' WHERE n.ev_ind_type='BIRT' AND n.ev_ind_date_mois=:mois"_s;
// Kept apart from its columns and source because requeteAvecCles() matches this exact text at the
// start of a statement.
const QString naissancesSelection = naissancesColonnes + naissancesSource;

// Appended only for the living-only choice; it starts without a space, relying on the preceding CR
// LF to separate it.
const QString naissancesVivants = u"AND i.DECEDE is null AND "
                                  u"n.ev_ind_date_year>(extract(YEAR from  CURRENT_DATE)-110)"_s;

// Shared by the births and the deaths statements.
const QString dossierParJourPuisAnnee =
    u"AND i.kle_dossier=:dossier ORDER BY 4 NULLS LAST,3 NULLS LAST"_s;

const QString mariagesColonnes =
    u"SELECT  extract(DAY from e.ev_fam_date) as JOUR,e.ev_fam_date_year as "
    u"ANNEE,t.union_mari,t.union_femme,m.NOM||' '||coalesce(m.PRENOM,'') as "
    u"MARI,f.NOM||' '||coalesce(f.PRENOM,'') as FEMME,e.ev_fam_date_writen as "
    u"EV_DATE,e.ev_fam_VILLE as EV_VILLE,e.ev_fam_CP as EV_CP,e.ev_fam_description as "
    u"EV_DESCRIPTION,extract(YEAR from CURRENT_DATE)-e.ev_fam_date_year as "
    u"NOCE,m.date_naissance as naissance_mari,f.date_naissance as "
    u"naissance_femme,m.date_deces as deces_mari,m.decede as mari_decede,f.date_deces as "
    u"deces_femme,f.decede as femme_decedee"_s;
const QString mariagesSource =
    u" FROM EVENEMENTS_FAM e inner join T_UNION t on "
    u"t.UNION_CLEF=e.EV_FAM_KLE_FAMILLE inner join INDIVIDU m on m.cle_fiche=t.union_mari "
    u"inner join INDIVIDU f on f.cle_fiche=t.union_femme WHERE e.ev_fam_date_mois= :Mois and "
    u"e.EV_FAM_TYPE = 'MARR'"_s;
const QString mariagesSelection = mariagesColonnes + mariagesSource;

const QString mariagesVivants = u"AND m.DECEDE is null AND f.DECEDE is null AND "
                                u"e.ev_fam_date_year>(extract(YEAR from CURRENT_DATE)-85)"_s;

// Orders by positions 1 then 2, JOUR then ANNEE in the marriage columns, the same order the births
// and deaths statements get from 4 then 3.
const QString mariagesDossierParJourPuisAnnee =
    u"and m.KLE_DOSSIER = :DOSSIER order by 1 NULLS LAST,2 NULLS LAST"_s;

const QString decesColonnes =
    u"SELECT i.nom,i.prenom,d.ev_ind_date_year as ANNEE,extract(DAY from  d.ev_ind_date) as "
    u"JOUR,i.age_au_deces as AGE,i.date_naissance,n.ev_ind_ville as "
    u"ville_naissance,n.ev_ind_cp as cp_naissance,i.date_deces,d.ev_ind_ville as "
    u"ville_deces,d.ev_ind_cp as cp_deces,p.nom as NOM_PERE,p.prenom as PRENOM_PERE,m.nom as "
    u"NOM_MERE,m.prenom as PRENOM_MERE,(select first 1 nom from "
    u"proc_trouve_unions(0,d.ev_ind_kle_fiche) order by annee_mariage desc)as "
    u"NOM_CONJOINT,(select first 1 prenom  from proc_trouve_unions(0,d.ev_ind_kle_fiche) order "
    u"by annee_mariage desc)as PRENOM_CONJOINT"_s;
const QString decesSource =
    u" FROM evenements_ind d inner join individu i on "
    u"i.cle_fiche = d.ev_ind_kle_fiche left join individu p on p.cle_fiche = i.cle_pere left "
    u"join individu m on m.cle_fiche = i.cle_mere left join evenements_ind n on "
    u"n.ev_ind_kle_fiche=d.ev_ind_kle_fiche and n.ev_ind_type='BIRT' WHERE "
    u"d.ev_ind_type='DEAT' AND d.ev_ind_date_mois=:mois"_s;
const QString decesSelection = decesColonnes + decesSource;

// The year is appended as a number rather than bound, so the text differs for each threshold.
const QString decesApres = u"AND d.ev_ind_date_year>"_s;

// The key of what a row is about, after the other columns so that ORDER BY's
// positions keep naming the same ones.
const QString clePersonne = u",i.cle_fiche as CLE"_s;
const QString cleUnion = u",t.union_clef as CLE"_s;

// The selection index that means living only; any other index keeps every row.
constexpr int seulementLesVivants = 0;

// A statement is its lines, each followed by CR LF.
QString assembler(const QStringList& pieces)
{
    QString texte;
    for (const QString& piece : pieces)
        texte += piece + u"\r\n"_s;
    return texte;
}

} // namespace

QString requeteNaissances(int indexSelection)
{
    QStringList pieces{naissancesSelection};
    if (indexSelection == seulementLesVivants)
        pieces << naissancesVivants;
    pieces << dossierParJourPuisAnnee;
    return assembler(pieces);
}

QString requeteMariages(int indexSelection)
{
    QStringList pieces{mariagesSelection};
    if (indexSelection == seulementLesVivants)
        pieces << mariagesVivants;
    pieces << mariagesDossierParJourPuisAnnee;
    return assembler(pieces);
}

QString requeteDeces(int anneeSeuil)
{
    QStringList pieces{decesSelection};
    if (anneeSeuil > 0)
        pieces << decesApres + QString::number(anneeSeuil);
    // The deaths columns also put ANNEE third and JOUR fourth, so the births ORDER BY positions
    // fit them.
    pieces << dossierParJourPuisAnnee;
    return assembler(pieces);
}

QString requeteAvecCles(const QString& requete)
{
    struct Selection
    {
        QString seule;
        QString avecCle;
    };
    const std::array<Selection, 3> selections{{
        {naissancesSelection, naissancesColonnes + clePersonne + naissancesSource},
        {mariagesSelection, mariagesColonnes + cleUnion + mariagesSource},
        {decesSelection, decesColonnes + clePersonne + decesSource},
    }};
    const QString finDeLigne = u"\r\n"_s;
    for (const Selection& selection : selections) {
        // The trailing CR LF keeps a longer text that merely shares the prefix from matching. The
        // result is the columns, the CLE column, the source, then the rest of the statement from
        // that CR LF on.
        if (requete.startsWith(selection.seule + finDeLigne))
            return selection.avecCle + requete.sliced(selection.seule.size());
    }
    // Any other text, including one edited after being built, is refused.
    throw ErreurBase(u"Requête d'anniversaires inconnue"_s);
}

int anneeSeuilDeces(int anneeCourante, int limite)
{
    // A limit of zero or below gives 0, which requeteDeces() takes as no threshold; with limite 50
    // the threshold is the current year minus 50.
    return limite > 0 ? anneeCourante - limite : 0;
}

} // namespace calendrino

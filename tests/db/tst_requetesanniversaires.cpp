#include "db/ErreurBase.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// The pieces as the genealogy database expects them, one per line.
// clang-format off
const QString naissances = u"SELECT i.nom,i.prenom,n.ev_ind_date_year as ANNEE,extract(DAY from  n.ev_ind_date) as JOUR,extract(YEAR from CURRENT_DATE)-n.ev_ind_date_year as AGE,i.date_naissance,n.ev_ind_ville as ville_naissance,n.ev_ind_cp as cp_naissance,i.date_deces,i.decede,i.sexe,d.ev_ind_ville as ville_deces,d.ev_ind_cp as cp_deces,p.nom as NOM_PERE,p.prenom as PRENOM_PERE,m.nom as NOM_MERE,m.prenom as PRENOM_MERE,(select first 1 nom from proc_trouve_unions(0,n.ev_ind_kle_fiche) order by annee_mariage desc)as NOM_CONJOINT,(select first 1 prenom  from proc_trouve_unions(0,n.ev_ind_kle_fiche) order by annee_mariage desc)as PRENOM_CONJOINT FROM evenements_ind n inner join individu i on i.cle_fiche = n.ev_ind_kle_fiche left join individu p on p.cle_fiche = i.cle_pere left join individu m on m.cle_fiche = i.cle_mere left join evenements_ind d on d.ev_ind_kle_fiche=n.ev_ind_kle_fiche and d.ev_ind_type='DEAT' WHERE n.ev_ind_type='BIRT' AND n.ev_ind_date_mois=:mois"_s;
const QString naissancesVivants = u"AND i.DECEDE is null AND n.ev_ind_date_year>(extract(YEAR from  CURRENT_DATE)-110)"_s;
const QString naissancesFin = u"AND i.kle_dossier=:dossier ORDER BY 4 NULLS LAST,3 NULLS LAST"_s;
const QString mariages = u"SELECT  extract(DAY from e.ev_fam_date) as JOUR,e.ev_fam_date_year as ANNEE,t.union_mari,t.union_femme,m.NOM||' '||coalesce(m.PRENOM,'') as MARI,f.NOM||' '||coalesce(f.PRENOM,'') as FEMME,e.ev_fam_date_writen as EV_DATE,e.ev_fam_VILLE as EV_VILLE,e.ev_fam_CP as EV_CP,e.ev_fam_description as EV_DESCRIPTION,extract(YEAR from CURRENT_DATE)-e.ev_fam_date_year as NOCE,m.date_naissance as naissance_mari,f.date_naissance as naissance_femme,m.date_deces as deces_mari,m.decede as mari_decede,f.date_deces as deces_femme,f.decede as femme_decedee FROM EVENEMENTS_FAM e inner join T_UNION t on t.UNION_CLEF=e.EV_FAM_KLE_FAMILLE inner join INDIVIDU m on m.cle_fiche=t.union_mari inner join INDIVIDU f on f.cle_fiche=t.union_femme WHERE e.ev_fam_date_mois= :Mois and e.EV_FAM_TYPE = 'MARR'"_s;
const QString mariagesVivants = u"AND m.DECEDE is null AND f.DECEDE is null AND e.ev_fam_date_year>(extract(YEAR from CURRENT_DATE)-85)"_s;
const QString mariagesFin = u"and m.KLE_DOSSIER = :DOSSIER order by 1 NULLS LAST,2 NULLS LAST"_s;
const QString deces = u"SELECT i.nom,i.prenom,d.ev_ind_date_year as ANNEE,extract(DAY from  d.ev_ind_date) as JOUR,i.age_au_deces as AGE,i.date_naissance,n.ev_ind_ville as ville_naissance,n.ev_ind_cp as cp_naissance,i.date_deces,d.ev_ind_ville as ville_deces,d.ev_ind_cp as cp_deces,p.nom as NOM_PERE,p.prenom as PRENOM_PERE,m.nom as NOM_MERE,m.prenom as PRENOM_MERE,(select first 1 nom from proc_trouve_unions(0,d.ev_ind_kle_fiche) order by annee_mariage desc)as NOM_CONJOINT,(select first 1 prenom  from proc_trouve_unions(0,d.ev_ind_kle_fiche) order by annee_mariage desc)as PRENOM_CONJOINT FROM evenements_ind d inner join individu i on i.cle_fiche = d.ev_ind_kle_fiche left join individu p on p.cle_fiche = i.cle_pere left join individu m on m.cle_fiche = i.cle_mere left join evenements_ind n on n.ev_ind_kle_fiche=d.ev_ind_kle_fiche and n.ev_ind_type='BIRT' WHERE d.ev_ind_type='DEAT' AND d.ev_ind_date_mois=:mois"_s;
const QString decesApres = u"AND d.ev_ind_date_year>"_s;
const QString decesFin = u"AND i.kle_dossier=:dossier ORDER BY 4 NULLS LAST,3 NULLS LAST"_s;
// The same selections with the key of what each row is about as their last column.
const QString naissancesAvecCle = QString(naissances).replace(u"PRENOM_CONJOINT FROM evenements_ind n"_s, u"PRENOM_CONJOINT,i.cle_fiche as CLE FROM evenements_ind n"_s);
const QString mariagesAvecCle = QString(mariages).replace(u"femme_decedee FROM EVENEMENTS_FAM"_s, u"femme_decedee,t.union_clef as CLE FROM EVENEMENTS_FAM"_s);
const QString decesAvecCle = QString(deces).replace(u"PRENOM_CONJOINT FROM evenements_ind d"_s, u"PRENOM_CONJOINT,i.cle_fiche as CLE FROM evenements_ind d"_s);
// clang-format on

QString lignes(const QStringList& pieces)
{
    QString texte;
    for (const QString& piece : pieces)
        texte += piece + u"\r\n"_s;
    return texte;
}

} // namespace

// The statements, byte for byte, for every choice that changes them.
class TestRequetesAnniversaires : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texte_data();
    void texte();
    void avecCles_data();
    void avecCles();
    void avecClesRequeteInconnue_data();
    void avecClesRequeteInconnue();
    void requeteEnfants();
};

void TestRequetesAnniversaires::texte_data()
{
    QTest::addColumn<QString>("produit");
    QTest::addColumn<QString>("attendu");

    const QString naissancesTous = lignes({naissances, naissancesFin});
    QTest::newRow("naissances, vivants")
        << requeteNaissances(0) << lignes({naissances, naissancesVivants, naissancesFin});
    QTest::newRow("naissances, tous") << requeteNaissances(1) << naissancesTous;
    QTest::newRow("naissances, rien de choisi") << requeteNaissances(-1) << naissancesTous;

    const QString mariagesTous = lignes({mariages, mariagesFin});
    QTest::newRow("mariages, vivants")
        << requeteMariages(0) << lignes({mariages, mariagesVivants, mariagesFin});
    QTest::newRow("mariages, tous") << requeteMariages(1) << mariagesTous;
    QTest::newRow("mariages, rien de choisi") << requeteMariages(-1) << mariagesTous;

    const QString decesTous = lignes({deces, decesFin});
    QTest::newRow("décès, 10 ans en 2009")
        << requeteDeces(anneeSeuilDeces(2009, 10))
        << lignes({deces, u"AND d.ev_ind_date_year>1999"_s, decesFin});
    QTest::newRow("décès, 1 an en 2009")
        << requeteDeces(anneeSeuilDeces(2009, 1))
        << lignes({deces, u"AND d.ev_ind_date_year>2008"_s, decesFin});
    QTest::newRow("décès, 2008 ans en 2009: seuil 1")
        << requeteDeces(anneeSeuilDeces(2009, 2008))
        << lignes({deces, u"AND d.ev_ind_date_year>1"_s, decesFin});
    QTest::newRow("décès, sans limite") << requeteDeces(anneeSeuilDeces(2009, 0)) << decesTous;
    QTest::newRow("décès, limite négative") << requeteDeces(anneeSeuilDeces(2009, -5)) << decesTous;
    QTest::newRow("décès, limite de l'année même")
        << requeteDeces(anneeSeuilDeces(2009, 2009)) << decesTous;
    QTest::newRow("décès, limite au-delà de l'année")
        << requeteDeces(anneeSeuilDeces(2009, 2500)) << decesTous;
}

void TestRequetesAnniversaires::texte()
{
    QFETCH(QString, produit);
    QFETCH(QString, attendu);
    QCOMPARE(produit, attendu);
}

void TestRequetesAnniversaires::avecCles_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("naissances, vivants")
        << requeteNaissances(0) << lignes({naissancesAvecCle, naissancesVivants, naissancesFin});
    QTest::newRow("naissances, tous")
        << requeteNaissances(1) << lignes({naissancesAvecCle, naissancesFin});
    QTest::newRow("mariages, vivants")
        << requeteMariages(0) << lignes({mariagesAvecCle, mariagesVivants, mariagesFin});
    QTest::newRow("mariages, tous") << requeteMariages(1) << lignes({mariagesAvecCle, mariagesFin});
    QTest::newRow("décès, 10 ans en 2009")
        << requeteDeces(1999) << lignes({decesAvecCle, u"AND d.ev_ind_date_year>1999"_s, decesFin});
    QTest::newRow("décès, sans limite") << requeteDeces(0) << lignes({decesAvecCle, decesFin});
}

void TestRequetesAnniversaires::avecCles()
{
    QFETCH(QString, requete);
    QFETCH(QString, attendu);
    QVERIFY(naissancesAvecCle != naissances && mariagesAvecCle != mariages &&
            decesAvecCle != deces);
    QCOMPARE(requeteAvecCles(requete), attendu);
}

void TestRequetesAnniversaires::avecClesRequeteInconnue_data()
{
    QTest::addColumn<QString>("requete");

    QTest::newRow("vide") << QString();
    QTest::newRow("enfants") << RequeteEnfants::texte();
    QTest::newRow("sélection sans fin de ligne") << naissances;
    QTest::newRow("déjà avec la clé") << requeteAvecCles(requeteMariages(1));
}

void TestRequetesAnniversaires::avecClesRequeteInconnue()
{
    QFETCH(QString, requete);
    QVERIFY_THROWS_EXCEPTION(ErreurBase, requeteAvecCles(requete));
}

void TestRequetesAnniversaires::requeteEnfants()
{
    // clang-format off
    const QStringList attendu{
        u"select i.nom||' '||coalesce(i.prenom,'') as NOM"_s,
        u"         ,' ('||cast(i.annee_naissance as varchar(5))||')' as NAISSANCE"_s,
        u"from individu i"_s,
        u"where i.cle_pere=:cle_pere"_s,
        u"   and i.cle_mere=:cle_mere"_s,
        u"order by i.annee_naissance"_s,
    };
    // clang-format on
    QCOMPARE(RequeteEnfants::texte(), attendu.join(u"\r\n"_s));
}

QTEST_GUILESS_MAIN(TestRequetesAnniversaires)
#include "tst_requetesanniversaires.moc"

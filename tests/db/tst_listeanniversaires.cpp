/*
 * Tests ListeAnniversaires, a model that runs a birth, marriage or death statement for one month
 * and one dossier. It exposes the rows through a current position and per-row Ligne reads.
 * initTestCase builds two databases from scripts, a small family and one with many rows, and keeps
 * a connection to each. The helper ouvrir sets the statement, binds the month at position 0 and
 * the dossier at position 1, then opens the list on the family base. The cases go from each
 * statement's content and order through column reads, moves and positioning, to batched reading
 * and agreement with a plain QSqlQuery. They end with a read failing mid-walk, failed openings and
 * one transaction shared by several readers.
 */
#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/ListeAnniversaires.h"
#include "db/ListeDossiers.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"
#include "tests/support/BaseDeTest.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// Columns read in person lists and marriage lists; every statement tested with them must supply
// these names.
const QStringList colonnesPersonne{u"JOUR"_s, u"ANNEE"_s, u"NOM"_s, u"PRENOM"_s, u"AGE"_s};
const QStringList colonnesMariage{u"JOUR"_s, u"ANNEE"_s, u"MARI"_s, u"FEMME"_s, u"NOCE"_s};

// Every row of an open list from the first, its columns read as text and
// joined by '|'.
QStringList lignes(ListeAnniversaires& liste, const QStringList& colonnes)
{
    // Each value is read with texte, so a null shows as an empty field: "||ROUX|Marcel|" has no
    // day, year or age.
    QStringList lues;
    // Starts with premier, so an earlier move does not shorten the read; an empty list ends at
    // once and gives no lines.
    for (liste.premier(); !liste.fin(); liste.suivant()) {
        QStringList valeurs;
        for (const QString& colonne : colonnes)
            valeurs << liste.ligneCourante().texte(colonne);
        lues << valeurs.join(u'|');
    }
    return lues;
}

} // namespace

// The three anniversary lists on a real database whose server year is 2009
// (the test runs under faketime): what each statement lists and in which
// order, the column reads, binding, moving and positioning.
class TestListeAnniversaires : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void contenu_data();
    void contenu();
    void avecCles_data();
    void avecCles();
    void colonnes_data();
    void colonnes();
    void colonneIntrouvable_data();
    void colonneIntrouvable();
    void nouveauMoisGardeLeDossier();
    void deplacement_data();
    void deplacement();
    void positionnement_data();
    void positionnement();
    void lectureProgressive();
    void memesValeursQueLePilote_data();
    void memesValeursQueLePilote();
    void lectureInterrompue();
    void ouvertureImpossible_data();
    void ouvertureImpossible();
    void uneSeuleTransaction();

private:
    // Always opens on the family base; tests that need the other base or their own connection
    // build the list themselves.
    std::unique_ptr<ListeAnniversaires> ouvrir(const QString& requete, int mois, int dossier);

    QTemporaryDir m_dossier;
    // Connection to the small family base, used by ouvrir and by the tests that need exact rows.
    std::unique_ptr<Connexion> m_famille;
    // Connection to the base with many rows, used where reading in batches matters.
    std::unique_ptr<Connexion> m_nombreuses;
};

void TestListeAnniversaires::initTestCase()
{
    // Expected ages and the lists of the living depend on the current year, so the whole test
    // stops here unless the clock reads 2009.
    QCOMPARE(QDate::currentDate().year(), 2009);
    const QString famille = m_dossier.filePath(u"famille.fdb"_s);
    const QString nombreuses = m_dossier.filePath(u"nombreuses.fdb"_s);
    CREER_BASE(famille, {u"famille.sql"_s});
    CREER_BASE(nombreuses, {u"nombreuses.sql"_s});
    m_famille = std::make_unique<Connexion>();
    m_famille->definirNomBase(famille);
    m_famille->connecter();
    m_nombreuses = std::make_unique<Connexion>();
    m_nombreuses->definirNomBase(nombreuses);
    m_nombreuses->connecter();
}

std::unique_ptr<ListeAnniversaires> TestListeAnniversaires::ouvrir(const QString& requete, int mois,
                                                                   int dossier)
{
    auto liste = std::make_unique<ListeAnniversaires>(*m_famille);
    liste->definirRequete(requete);
    // Position 0 takes the month and position 1 the dossier; the statements are written with their
    // parameters in that order.
    liste->lier(0, mois);
    liste->lier(1, dossier);
    liste->ouvrir();
    return liste;
}

void TestListeAnniversaires::contenu_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("dossier");
    QTest::addColumn<QStringList>("colonnes");
    QTest::addColumn<QStringList>("attendu");

    // Same day: the older year first; no day, then no year: last.
    const QStringList naissancesFevrier{
        u"3|1899|CHÂTEAU|Ernest|110"_s,     u"3|1900|LEFÈVRE|Hélène|109"_s,
        u"14|1950|MARTIN|Jean|59"_s,        u"14|1960|GARÇON|Zoé|49"_s,
        u"20|1940|FRANÇOIS|Bénédicte|69"_s, u"20|1970|||39"_s,
        u"|1980|GIRARD|Anaïs|29"_s,         u"||ROUX|Marcel|"_s,
    };
    // Both 1 and -1 list every birth of the month; 0 keeps only people alive in 2009.
    QTest::newRow("naissances, tous")
        << requeteNaissances(1) << 2 << 1 << colonnesPersonne << naissancesFevrier;
    QTest::newRow("naissances, rien de choisi")
        << requeteNaissances(-1) << 2 << 1 << colonnesPersonne << naissancesFevrier;
    // Born in 1900 (109 years), not 1899; not the deceased without death
    // event, nor the birth without year.
    QTest::newRow("naissances, vivants en 2009")
        << requeteNaissances(0) << 2 << 1 << colonnesPersonne
        << QStringList{u"3|1900|LEFÈVRE|Hélène|109"_s, u"14|1950|MARTIN|Jean|59"_s,
                       u"14|1960|GARÇON|Zoé|49"_s, u"20|1970|||39"_s, u"|1980|GIRARD|Anaïs|29"_s};
    QTest::newRow("naissances, dossier 2") << requeteNaissances(0) << 2 << 2 << colonnesPersonne
                                           << QStringList{u"10|1955|DUPONT|Pierre|54"_s};
    QTest::newRow("naissances, dossier 123") << requeteNaissances(0) << 2 << 123 << colonnesPersonne
                                             << QStringList{u"9|2001|HÉBERT|Maëlle|8"_s};
    // August has no birth in dossier 1, so the list is empty.
    QTest::newRow("naissances, mois sans naissance")
        << requeteNaissances(1) << 8 << 1 << colonnesPersonne << QStringList();

    QTest::newRow("mariages, tous") << requeteMariages(1) << 6 << 1 << colonnesMariage
                                    << QStringList{u"12|1925|CHÂTEAU Ernest|LEFÈVRE Hélène|84"_s,
                                                   u"12|1948|MARTIN Émile|BÉRANGER Louise|61"_s,
                                                   u"21|1975|MARTIN Jean|DURAND Sophie|34"_s,
                                                   u"21|1985|MARTIN Jean|GARÇON Zoé|24"_s,
                                                   u"30|1924|ROUX Marcel|BLANCHE Amélie|85"_s,
                                                   u"|1990||GIRARD Anaïs|19"_s};
    // 1925 (84 years) but not 1924, nor the couple whose husband is deceased.
    QTest::newRow("mariages, vivants en 2009")
        << requeteMariages(0) << 6 << 1 << colonnesMariage
        << QStringList{u"12|1925|CHÂTEAU Ernest|LEFÈVRE Hélène|84"_s,
                       u"21|1975|MARTIN Jean|DURAND Sophie|34"_s,
                       u"21|1985|MARTIN Jean|GARÇON Zoé|24"_s, u"|1990||GIRARD Anaïs|19"_s};
    // The wife is of dossier 1: the marriage is listed under the husband's only.
    QTest::newRow("mariages, dossier du mari")
        << requeteMariages(0) << 6 << 2 << colonnesMariage
        << QStringList{u"7|1980|DUPONT Pierre|ÉTIENNE Marie|29"_s};

    const QStringList decesFevrier{
        u"1|2009|MARTIN|Émile|83"_s, u"5|1999|VERT|Henri|64"_s, u"5|2000|NOIR|Jacques|81"_s,
        u"5|2008|BLANC|Paul|70"_s,   u"|2005|GRIS|Ève|"_s,      u"||BRUN|Léon|"_s,
    };
    // A limit of 0 and a limit of 2009 years both keep every death of February.
    QTest::newRow("décès, sans limite")
        << requeteDeces(anneeSeuilDeces(2009, 0)) << 2 << 1 << colonnesPersonne << decesFevrier;
    QTest::newRow("décès, limite de 2009 ans")
        << requeteDeces(anneeSeuilDeces(2009, 2009)) << 2 << 1 << colonnesPersonne << decesFevrier;
    // With a limit of 1 year only the 2009 death stays; the 2008 death is already left out.
    QTest::newRow("décès, 1 an") << requeteDeces(anneeSeuilDeces(2009, 1)) << 2 << 1
                                 << colonnesPersonne << QStringList{u"1|2009|MARTIN|Émile|83"_s};
    // With 10 years, the deaths of 2000, 2005, 2008 and 2009 stay and the death of 1999 is left
    // out; the death with no year goes too once a limit is set.
    QTest::newRow("décès, 10 ans")
        << requeteDeces(anneeSeuilDeces(2009, 10)) << 2 << 1 << colonnesPersonne
        << QStringList{u"1|2009|MARTIN|Émile|83"_s, u"5|2000|NOIR|Jacques|81"_s,
                       u"5|2008|BLANC|Paul|70"_s, u"|2005|GRIS|Ève|"_s};
}

void TestListeAnniversaires::contenu()
{
    QFETCH(QString, requete);
    QFETCH(int, mois);
    QFETCH(int, dossier);
    QFETCH(QStringList, colonnes);
    QFETCH(QStringList, attendu);

    const auto liste = ouvrir(requete, mois, dossier);
    // estVide is checked apart from the rows, so an empty list is known before any walk.
    QCOMPARE(liste->estVide(), attendu.isEmpty());
    QCOMPARE(lignes(*liste, colonnes), attendu);
}

void TestListeAnniversaires::avecCles_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("mois");
    QTest::addColumn<QStringList>("cles");

    // Expected keys, in the order the rows come, for the same month and dossier 1 as the window
    // statement.
    QTest::newRow("naissances, tous")
        << requeteNaissances(1) << 2
        << QStringList{u"31"_s, u"30"_s, u"1"_s, u"3"_s, u"32"_s, u"33"_s, u"34"_s, u"35"_s};
    QTest::newRow("naissances, vivants en 2009")
        << requeteNaissances(0) << 2 << QStringList{u"30"_s, u"1"_s, u"3"_s, u"33"_s, u"34"_s};
    QTest::newRow("mariages, tous")
        << requeteMariages(1) << 6 << QStringList{u"4"_s, u"3"_s, u"1"_s, u"2"_s, u"5"_s, u"6"_s};
    QTest::newRow("mariages, vivants en 2009")
        << requeteMariages(0) << 6 << QStringList{u"4"_s, u"1"_s, u"2"_s, u"6"_s};
    QTest::newRow("décès, 10 ans") << requeteDeces(anneeSeuilDeces(2009, 10)) << 2
                                   << QStringList{u"20"_s, u"41"_s, u"40"_s, u"43"_s};
}

// The statement with the keys gives the rows of the window's statement, in
// the same order and with the same values, each with its key.
void TestListeAnniversaires::avecCles()
{
    QFETCH(QString, requete);
    QFETCH(int, mois);
    QFETCH(QStringList, cles);

    const auto fenetre = ouvrir(requete, mois, 1);
    // requeteAvecCles builds the statement that adds the key column CLE to the window statement's
    // rows.
    const auto avecCles = ouvrir(requeteAvecCles(requete), mois, 1);
    QStringList colonnes;
    // The window's own column names are gathered, so CLE's place in the keyed statement does not
    // matter.
    for (int i = 0; i < fenetre->record().count(); ++i)
        colonnes << fenetre->record().fieldName(i);
    // Exactly one column more than the window statement.
    QCOMPARE(avecCles->record().count(), colonnes.size() + 1);
    QCOMPARE(lignes(*avecCles, colonnes), lignes(*fenetre, colonnes));
    QCOMPARE(lignes(*avecCles, {u"CLE"_s}), cles);
}

void TestListeAnniversaires::colonnes_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("colonne");
    // An empty optional stands for a null column, kept apart from an empty text.
    QTest::addColumn<std::optional<QString>>("valeur");

    const QString naissances = requeteNaissances(1);
    const auto texte = [](const QString& t) { return std::optional(t); };
    // Default-constructed, so it is the null expectation shared by the null rows.
    const std::optional<QString> nul;
    // Jean MARTIN: parents, last of his two spouses, birth place.
    QTest::newRow("ville de naissance")
        << naissances << 2 << 2 << u"ville_naissance"_s << texte(u"Saint-Étienne"_s);
    QTest::newRow("code postal") << naissances << 2 << 2 << u"cp_naissance"_s << texte(u"42000"_s);
    QTest::newRow("date de naissance")
        << naissances << 2 << 2 << u"date_naissance"_s << texte(u"14 février 1950"_s);
    QTest::newRow("père") << naissances << 2 << 2 << u"prenom_pere"_s << texte(u"Émile"_s);
    QTest::newRow("mère") << naissances << 2 << 2 << u"nom_mere"_s << texte(u"BÉRANGER"_s);
    QTest::newRow("dernier conjoint, nom")
        << naissances << 2 << 2 << u"nom_conjoint"_s << texte(u"GARÇON"_s);
    QTest::newRow("dernier conjoint, prénom")
        << naissances << 2 << 2 << u"PRENOM_CONJOINT"_s << texte(u"Zoé"_s);
    QTest::newRow("sexe") << naissances << 2 << 2 << u"sexe"_s << texte(u"1"_s);
    QTest::newRow("vivant") << naissances << 2 << 2 << u"decede"_s << nul;
    // Row 0 is Ernest CHÂTEAU, born 1899, whose father is unknown.
    QTest::newRow("sans père") << naissances << 2 << 0 << u"nom_pere"_s << nul;
    QTest::newRow("sans conjoint") << naissances << 2 << 4 << u"nom_conjoint"_s << nul;
    // Bénédicte FRANÇOIS: deceased without death event.
    QTest::newRow("décédé") << naissances << 2 << 4 << u"DECEDE"_s << texte(u"1"_s);
    QTest::newRow("sans événement de décès") << naissances << 2 << 4 << u"ville_deces"_s << nul;
    // Row 5 is the 1970 birth that has no name.
    QTest::newRow("sans nom") << naissances << 2 << 5 << u"nom"_s << nul;

    const QString mariages = requeteMariages(1);
    // Ernest CHÂTEAU and Hélène LEFÈVRE, 1925: a postal code without town.
    QTest::newRow("mari") << mariages << 6 << 0 << u"union_mari"_s << texte(u"31"_s);
    QTest::newRow("femme") << mariages << 6 << 0 << u"union_femme"_s << texte(u"30"_s);
    QTest::newRow("date écrite") << mariages << 6 << 0 << u"ev_date"_s << texte(u"12 juin 1925"_s);
    QTest::newRow("sans ville") << mariages << 6 << 0 << u"ev_ville"_s << nul;
    QTest::newRow("code postal du mariage")
        << mariages << 6 << 0 << u"ev_cp"_s << texte(u"02400"_s);
    QTest::newRow("naissance du mari")
        << mariages << 6 << 0 << u"naissance_mari"_s << texte(u"3 février 1899"_s);
    QTest::newRow("description") << mariages << 6 << 3 << u"EV_DESCRIPTION"_s
                                 << texte(u"Célébré à l'église Saint-Macre"_s);
    // Row 1 is the 1948 marriage of Émile MARTIN, who died in February 2009.
    QTest::newRow("mari décédé") << mariages << 6 << 1 << u"mari_decede"_s << texte(u"1"_s);
    QTest::newRow("décès du mari")
        << mariages << 6 << 1 << u"deces_mari"_s << texte(u"1 février 2009"_s);
    QTest::newRow("femme vivante") << mariages << 6 << 1 << u"femme_decedee"_s << nul;
    // Row 5 is the 1990 marriage, whose husband has no name and no day.
    QTest::newRow("mari sans nom") << mariages << 6 << 5 << u"MARI"_s << nul;
    QTest::newRow("sans jour") << mariages << 6 << 5 << u"jour"_s << nul;

    const QString deces = requeteDeces(0);
    // Émile MARTIN, born in May, died in February; his only spouse Louise.
    QTest::newRow("ville de décès")
        << deces << 2 << 0 << u"ville_deces"_s << texte(u"Château-Thierry"_s);
    QTest::newRow("naissance d'un autre mois")
        << deces << 2 << 0 << u"ville_naissance"_s << texte(u"Épernay"_s);
    QTest::newRow("conjoint du décédé")
        << deces << 2 << 0 << u"prenom_conjoint"_s << texte(u"Louise"_s);
    // Row 4 of the deaths is Ève GRIS, with no birth year, so no age can be given.
    QTest::newRow("âge au décès inconnu") << deces << 2 << 4 << u"age"_s << nul;
}

void TestListeAnniversaires::colonnes()
{
    QFETCH(QString, requete);
    QFETCH(int, mois);
    QFETCH(int, index);
    QFETCH(QString, colonne);
    QFETCH(std::optional<QString>, valeur);

    const auto liste = ouvrir(requete, mois, 1);
    // Jumps straight to the row under test; the index must read back unchanged.
    liste->definirIndexCourant(index);
    QCOMPARE(liste->indexCourant(), index);
    const Ligne ligne = liste->ligneCourante();
    QCOMPARE(ligne.texte(colonne), valeur.value_or(QString()));
    QCOMPARE(ligne.estNul(colonne), !valeur.has_value());
    // When the expected text is an integer, entier must agree with it. A null expectation becomes
    // "0", matching entier's 0 for a null column.
    bool nombre = false;
    const int entier = valeur.value_or(u"0"_s).toInt(&nombre);
    if (nombre)
        QCOMPARE(ligne.entier(colonne), entier);
}

void TestListeAnniversaires::colonneIntrouvable_data()
{
    QTest::addColumn<bool>("ouverte");
    QTest::addColumn<int>("mois");
    QTest::addColumn<QString>("colonne");

    QTest::newRow("colonne inconnue") << true << 2 << u"NOM_INCONNU"_s;
    QTest::newRow("liste fermée") << false << 2 << u"NOM"_s;
    // August has no birth, so the list is open but has no current row.
    QTest::newRow("liste vide") << true << 8 << u"NOM"_s;
}

void TestListeAnniversaires::colonneIntrouvable()
{
    QFETCH(bool, ouverte);
    QFETCH(int, mois);
    QFETCH(QString, colonne);

    const auto liste = ouvrir(requeteNaissances(1), mois, 1);
    if (!ouverte)
        liste->fermer();
    // A Ligne is still returned for a closed or empty list; every read on it must fail with
    // ErreurChampIntrouvable naming the column.
    const Ligne ligne = liste->ligneCourante();
    // Each read is wrapped separately, so texte, entier and estNul are all checked, not only the
    // first to throw.
    const auto verifier = [&](const std::function<void()>& lecture) {
        try {
            lecture();
            QFAIL("la lecture aurait dû échouer");
        } catch (const ErreurChampIntrouvable& erreur) {
            QVERIFY2(erreur.message().contains(colonne), qPrintable(erreur.message()));
        }
    };
    verifier([&] { ligne.texte(colonne); });
    verifier([&] { ligne.entier(colonne); });
    verifier([&] { ligne.estNul(colonne); });
}

// Re-running for another month binds position 0 only: the dossier stays, and
// values survive closing and reopening.
void TestListeAnniversaires::nouveauMoisGardeLeDossier()
{
    // Dossier 2 in February gives one birth, which shows the dossier binding took effect.
    const auto liste = ouvrir(requeteNaissances(1), 2, 2);
    QCOMPARE(lignes(*liste, colonnesPersonne), QStringList{u"10|1955|DUPONT|Pierre|54"_s});
    liste->fermer();
    // Only the month is rebound; dossier 2 still holds, and it has no birth in May.
    liste->lier(0, 5);
    liste->ouvrir();
    QVERIFY(liste->estVide());
    liste->fermer();
    // Only the dossier is rebound; the May month from before still holds.
    liste->lier(1, 1);
    liste->ouvrir();
    const QStringList mai{u"11|1925|MARTIN|Émile|84"_s};
    QCOMPARE(lignes(*liste, colonnesPersonne), mai);
    liste->fermer();
    // Reopening without any binding gives the same rows, so the bound values outlive fermer.
    liste->ouvrir();
    QCOMPARE(lignes(*liste, colonnesPersonne), mai);
}

void TestListeAnniversaires::deplacement_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fin");

    const QString sixDeces = requeteDeces(0);
    const QString unDeces = requeteDeces(anneeSeuilDeces(2009, 1));
    // The six-death list of February opens on row 0, with fin not yet set.
    QTest::newRow("ouverte") << sixDeces << 0 << 0 << false;
    // Five moves reach the last row without setting fin.
    QTest::newRow("sur la dernière") << sixDeces << 5 << 5 << false;
    // A move past the last row sets fin and leaves the index on the last row.
    QTest::newRow("au-delà de la dernière") << sixDeces << 6 << 5 << true;
    QTest::newRow("bien au-delà") << sixDeces << 9 << 5 << true;
    // The one-row list: a single move sets fin, and the index stays at 0.
    QTest::newRow("une seule ligne") << unDeces << 1 << 0 << true;
    // A threshold year past every death gives an empty list, whose index is -1 and whose fin is
    // set from the start.
    QTest::newRow("vide") << requeteDeces(2010) << 0 << -1 << true;
    QTest::newRow("vide, avancée") << requeteDeces(2010) << 2 << -1 << true;
}

void TestListeAnniversaires::deplacement()
{
    QFETCH(QString, requete);
    QFETCH(int, pas);
    QFETCH(int, index);
    QFETCH(bool, fin);

    const auto liste = ouvrir(requete, 2, 1);
    for (int i = 0; i < pas; ++i)
        liste->suivant();
    QCOMPARE(liste->indexCourant(), index);
    QCOMPARE(liste->fin(), fin);
    liste->premier();
    // premier goes back to row 0, or to -1 on an empty list, and clears fin unless the list is
    // empty.
    QCOMPARE(liste->indexCourant(), liste->estVide() ? -1 : 0);
    QCOMPARE(liste->fin(), liste->estVide());
}

void TestListeAnniversaires::positionnement_data()
{
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("jour");
    QTest::addColumn<int>("index");

    const QString naissances = requeteNaissances(1);
    // Each row gives a day and the expected index: the first row whose day is at or after it. Day
    // 9 falls on the first day-14 row, index 2.
    QTest::newRow("premier jour") << naissances << 2 << 1 << 0;
    QTest::newRow("le jour de la première ligne") << naissances << 2 << 3 << 0;
    QTest::newRow("entre deux jours") << naissances << 2 << 9 << 2;
    QTest::newRow("le jour de deux lignes") << naissances << 2 << 14 << 2;
    // Rows without day read as 0: past every dated row, the last row.
    QTest::newRow("après toutes les lignes") << naissances << 2 << 25 << 7;
    // Deaths on days 1, 5 and 5: day 2 lands on the first day-5 row, index 1.
    QTest::newRow("décès") << requeteDeces(0) << 2 << 2 << 1;
    // The living couples' marriages are on days 12, 21 and 21; day 13 lands on index 1.
    QTest::newRow("mariages") << requeteMariages(0) << 6 << 13 << 1;
    // An empty list stays at -1.
    QTest::newRow("liste vide") << naissances << 8 << 9 << -1;
}

void TestListeAnniversaires::positionnement()
{
    QFETCH(QString, requete);
    QFETCH(int, mois);
    QFETCH(int, jour);
    QFETCH(int, index);

    const auto liste = ouvrir(requete, mois, 1);
    // Records every change of the current index made by positionnerSur.
    QSignalSpy deplacements(liste.get(), &ListeAnniversaires::indexCourantChange);
    liste->positionnerSur(jour);
    QCOMPARE(liste->indexCourant(), index);
    // A list opens on row 0, so landing there changes nothing and sends no signal. A move
    // elsewhere sends exactly one, carrying the new index.
    if (index > 0) {
        QCOMPARE(deplacements.size(), 1);
        QCOMPARE(deplacements.first().first().toInt(), index);
    } else {
        QCOMPARE(deplacements.size(), 0);
    }
}

// Rows come as the walk needs them, not all at the opening.
void TestListeAnniversaires::lectureProgressive()
{
    // Dossier 9 in March, on the base with many rows, holds 600 births.
    ListeAnniversaires liste(*m_nombreuses);
    liste.definirRequete(requeteNaissances(1));
    liste.lier(0, 3);
    liste.lier(1, 9);
    liste.ouvrir();
    // After opening, fewer than the 600 rows are in the model and more can be fetched, so the rows
    // arrive in batches.
    QVERIFY(liste.rowCount() < 600);
    QVERIFY(liste.canFetchMore());

    liste.positionnerSur(14);
    // The expected index 13 × 20 = 260 counts twenty rows for each of days 1 to 13.
    QCOMPARE(liste.indexCourant(), 13 * 20);
    QCOMPARE(liste.ligneCourante().entier(u"JOUR"_s), 14);
    QCOMPARE(liste.ligneCourante().entier(u"ANNEE"_s), 1950);

    // No row has a later day, so positioning fetches the rest of the result and ends on the last
    // row, index 599, with fin set.
    liste.positionnerSur(31);
    QCOMPARE(liste.indexCourant(), 599);
    QVERIFY(liste.fin());
    QCOMPARE(liste.rowCount(), 600);
    QCOMPARE(liste.ligneCourante().texte(u"PRENOM"_s), u"N599"_s);
}

void TestListeAnniversaires::memesValeursQueLePilote_data()
{
    QTest::addColumn<bool>("nombreuses");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("dossier");

    QTest::newRow("naissances") << false << requeteNaissances(1) << 2 << 1;
    QTest::newRow("naissances des vivants") << false << requeteNaissances(0) << 2 << 1;
    QTest::newRow("mariages") << false << requeteMariages(1) << 6 << 1;
    QTest::newRow("décès") << false << requeteDeces(0) << 2 << 1;
    QTest::newRow("plusieurs lectures") << true << requeteNaissances(1) << 3 << 9;
}

// Every value the list keeps reads as the driver gives it, with its type and
// its nullness, on every row of the statement.
void TestListeAnniversaires::memesValeursQueLePilote()
{
    QFETCH(bool, nombreuses);
    QFETCH(QString, requete);
    QFETCH(int, mois);
    QFETCH(int, dossier);

    Connexion& connexion = nombreuses ? *m_nombreuses : *m_famille;
    ListeAnniversaires liste(connexion);
    liste.definirRequete(requete);
    liste.lier(0, mois);
    liste.lier(1, dossier);
    liste.ouvrir();
    // Every row is fetched first, so rowCount covers the whole result before the comparison.
    while (liste.canFetchMore())
        liste.fetchMore();

    // A plain query on the same connection, with the same bindings, gives the reference values.
    QSqlQuery pilote(connexion.base());
    QVERIFY(pilote.prepare(requete));
    pilote.bindValue(0, mois);
    pilote.bindValue(1, dossier);
    QVERIFY2(pilote.exec(), qPrintable(pilote.lastError().text()));
    QCOMPARE(liste.columnCount(), pilote.record().count());
    int ligne = 0;
    for (; pilote.next(); ++ligne) {
        QVERIFY(ligne < liste.rowCount());
        for (int colonne = 0; colonne < liste.columnCount(); ++colonne) {
            const QVariant attendue = pilote.value(colonne);
            const QVariant lue = liste.data(liste.index(ligne, colonne));
            QCOMPARE(lue.metaType(), attendue.metaType());
            QCOMPARE(lue.isNull(), attendue.isNull());
            QCOMPARE(lue, attendue);
        }
    }
    QCOMPARE(liste.rowCount(), ligne);
    // At least one row, so the comparison is not empty.
    QVERIFY(ligne > 0);
}

// A row that fails to come stops the list there: a view's fetch keeps quiet,
// a move past the last row read reports the driver's message.
void TestListeAnniversaires::lectureInterrompue()
{
    ListeAnniversaires liste(*m_nombreuses);
    // The division fails on the row with key 1300, so reading stops after the rows before it: 300
    // in this dossier.
    liste.definirRequete(u"select i.PRENOM, 1/(i.CLE_FICHE - 1300) as X from INDIVIDU i "
                         u"where cast(:mois as integer) > 0 and i.KLE_DOSSIER = :dossier "
                         u"order by i.CLE_FICHE"_s);
    liste.lier(0, 3);
    liste.lier(1, 9);
    liste.ouvrir();
    // fetchMore meets the failing row without throwing and simply stops at 300 rows.
    while (liste.canFetchMore())
        liste.fetchMore();
    QCOMPARE(liste.rowCount(), 300);
    liste.definirIndexCourant(299);
    QCOMPARE(liste.ligneCourante().texte(u"PRENOM"_s), u"N299"_s);
    try {
        // Moving past the last row read tries to fetch the failing row, so the driver's error is
        // thrown.
        liste.suivant();
        QFAIL("le déplacement aurait dû échouer");
    } catch (const ErreurBase& erreur) {
        QVERIFY2(erreur.message().contains(u"divide by zero"_s, Qt::CaseInsensitive),
                 qPrintable(erreur.message()));
    }
    // After the failed move the index stays on the last good row and fin is set.
    QCOMPARE(liste.indexCourant(), 299);
    QVERIFY(liste.fin());

    liste.fermer();
    liste.ouvrir();
    // The first read after reopening stops at 255 rows, before the failing row.
    QCOMPARE(liste.rowCount(), 255);
    // The moves fetch the remaining good rows without error, reaching index 299 with fin still
    // clear; only the next move meets the failing row.
    for (int deplacements = 0; deplacements < 299; ++deplacements)
        liste.suivant();
    QCOMPARE(liste.indexCourant(), 299);
    QVERIFY(!liste.fin());
    QVERIFY_THROWS_EXCEPTION(ErreurBase, liste.suivant());
}

void TestListeAnniversaires::ouvertureImpossible_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("indice");

    QTest::newRow("procédure absente")
        << QStringList{u"sans_procedure.sql"_s} << requeteNaissances(0) << u"PROC_TROUVE_UNIONS"_s;
    QTest::newRow("requête fautive")
        << QStringList() << u"select JOUR from TABLE_ABSENTE"_s << u"TABLE_ABSENTE"_s;
    // With no statement at all, the error must say so.
    QTest::newRow("sans requête") << QStringList() << QString() << u"sans requête"_s;
}

void TestListeAnniversaires::ouvertureImpossible()
{
    QFETCH(QStringList, scripts);
    QFETCH(QString, requete);
    QFETCH(QString, indice);

    // Each data row gets its own file, named from a hash of its tag, since each needs a fresh base
    // built from its own scripts.
    const QString fichier = m_dossier.filePath(
        u"ouverture-%1.fdb"_s.arg(QString::number(qHash(QTest::currentDataTag()))));
    // The first row's script leaves out the procedure the living-births statement calls; the other
    // rows build the base with no script.
    CREER_BASE(fichier, (scripts));
    Connexion connexion;
    connexion.definirNomBase(fichier);
    connexion.connecter();
    ListeAnniversaires liste(connexion);
    liste.definirRequete(requete);
    liste.lier(0, 2);
    liste.lier(1, 1);
    try {
        liste.ouvrir();
        QFAIL("l'ouverture aurait dû échouer");
    } catch (const ErreurBase& erreur) {
        QVERIFY2(erreur.message().contains(indice, Qt::CaseInsensitive),
                 qPrintable(erreur.message()));
    }
    // A failed opening leaves the list closed and with no columns.
    QVERIFY(!liste.estOuverte());
    QCOMPARE(liste.columnCount(), 0);
}

// The three lists, the children statement and the dossier list share the one
// transaction, which the first of them starts.
void TestListeAnniversaires::uneSeuleTransaction()
{
    // A fresh connection to the family file, so the transaction of earlier tests does not count.
    Connexion connexion;
    connexion.definirNomBase(m_famille->nomBase());
    connexion.connecter();
    // No transaction exists before the first list opens.
    QVERIFY(!connexion.transactionActive());
    ListeAnniversaires naissances(connexion);
    ListeAnniversaires mariages(connexion);
    ListeAnniversaires deces(connexion);
    naissances.definirRequete(requeteNaissances(0));
    mariages.definirRequete(requeteMariages(0));
    deces.definirRequete(requeteDeces(0));
    // Each list binds February and dossier 1 before it opens.
    for (ListeAnniversaires* liste : {&naissances, &deces, &mariages}) {
        liste->lier(0, 2);
        liste->lier(1, 1);
        liste->ouvrir();
    }
    QVERIFY(connexion.transactionActive());
    RequeteEnfants enfants(connexion);
    enfants.executer(1, 3);
    // The children statement and the dossier list also run on this connection before the count.
    listerDossiers(connexion);

    QSqlQuery requete(connexion.base());
    // The server's mon$transactions table lists the transactions of each attachment; only this
    // connection's are counted.
    QVERIFY2(requete.exec(u"select count(*) from mon$transactions "
                          u"where mon$attachment_id = current_connection"_s) &&
                 requete.next(),
             qPrintable(requete.lastError().text()));
    QCOMPARE(requete.value(0).toInt(), 1);
    // February has births and deaths in dossier 1 but no marriage, so the marriage list opened and
    // is empty.
    QVERIFY(!naissances.estVide() && !deces.estVide() && mariages.estVide());
}

QTEST_GUILESS_MAIN(TestListeAnniversaires)
#include "tst_listeanniversaires.moc"

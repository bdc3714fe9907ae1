/*
 * Tests that a double-click on a row of the births, deaths or marriages list opens the right
 * detail window, using a database built once from the famille.sql script in a temporary directory.
 * For each test function, init makes a new shown main window, a connection given that database's
 * name, a list and a children statement, and cleanup frees them in reverse order, the connection's
 * users first. ouvrirSur connects, chooses the query and its parameters and walks to the wanted
 * row; doubleClic then does what the main window does on a double-click. The checks read the
 * FenetreModaleVue that was handed to fermerLaFenetreModale before the double-click.
 */
#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/ListeAnniversaires.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/FenetreModale.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// Picks the query in ouvrirSur and the detail function in doubleClic; Q_DECLARE_METATYPE below
// lets it be a QTest data column.
enum class Liste { Naissances, Deces, Mariages };

// The main window's part in a double-click: the current row of the list and,
// for a marriage, the children statement.
void doubleClic(Liste liste, QWidget* principale, ListeAnniversaires& anniversaires,
                RequeteEnfants& enfants)
{
    // listeFermee reaches this with the list never opened and expects an ErreurChampIntrouvable
    // naming the first column read: nom for births and deaths, NOCE for marriages.
    const Ligne ligne = anniversaires.ligneCourante();
    switch (liste) {
    case Liste::Naissances:
        ouvrirDetailNaissance(principale, ligne);
        break;
    case Liste::Deces:
        ouvrirDetailDeces(principale, ligne);
        break;
    case Liste::Mariages:
        // Only the marriage detail takes the children statement, as a callback given two qint32
        // values; the lambda captures enfants by reference, so the statement must outlive the
        // call.
        ouvrirDetailMariage(principale, ligne, [&](qint32 mari, qint32 femme) {
            return enfants.executer(mari, femme);
        });
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Liste)

// A double-click's detail window on rows of the genealogy fixture read
// through the real lists, in June 2009.
class TestDetailSurBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void doubleClicSurUneLigne_data();
    void doubleClicSurUneLigne();
    void listeFermee_data();
    void listeFermee();

private:
    // Opens the list on the fixture and makes current the row whose
    // `colonne` reads `valeur`.
    void ouvrirSur(Liste liste, const QString& colonne, const QString& valeur);

    // Holds famille.fdb for the whole test case: it is filled once in initTestCase and removed
    // with the test object.
    QTemporaryDir m_dossier;
    QString m_base;
    // Remade in init and freed in cleanup; the list and the children statement are built on
    // *m_connexion, so cleanup resets them before it.
    std::unique_ptr<QWidget> m_principale;
    std::unique_ptr<Connexion> m_connexion;
    std::unique_ptr<ListeAnniversaires> m_liste;
    std::unique_ptr<RequeteEnfants> m_enfants;
};

void TestDetailSurBase::initTestCase()
{
    // A failure in initTestCase stops the whole test case before any database is built.
    QVERIFY(m_dossier.isValid());
    m_base = m_dossier.filePath(u"famille.fdb"_s);
    // Every row that the data tables look for comes from this script.
    CREER_BASE(m_base, {u"famille.sql"_s});
}

void TestDetailSurBase::init()
{
    m_principale = std::make_unique<QWidget>();
    // A fixed geometry gives the detail window a known centre to be compared with; waiting for
    // exposure makes the geometry real before any double-click.
    m_principale->setGeometry(60, 40, 640, 480);
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    m_connexion = std::make_unique<Connexion>();
    // Only the name is set here; connecting happens in ouvrirSur, so listeFermee runs with no
    // connection.
    m_connexion->definirNomBase(m_base);
    m_liste = std::make_unique<ListeAnniversaires>(*m_connexion);
    m_enfants = std::make_unique<RequeteEnfants>(*m_connexion);
}

void TestDetailSurBase::cleanup()
{
    m_enfants.reset();
    m_liste.reset();
    m_connexion.reset();
    m_principale.reset();
}

void TestDetailSurBase::ouvrirSur(Liste liste, const QString& colonne, const QString& valeur)
{
    // Connecting here rather than in init is what lets listeFermee find the lists closed.
    m_connexion->connecter();
    const bool mariages = liste == Liste::Mariages;
    // requeteNaissances and requeteMariages are given 1 and requeteDeces 0.
    m_liste->definirRequete(liste == Liste::Naissances ? requeteNaissances(1)
                            : liste == Liste::Deces    ? requeteDeces(0)
                                                       : requeteMariages(1));
    // Parameter 0 is bound to 6 for marriages and to 2 otherwise, parameter 1 to 1; the expected
    // rows of the data tables depend on these values.
    m_liste->lier(0, mariages ? 6 : 2);
    m_liste->lier(1, 1);
    m_liste->ouvrir();
    // Walks forward from the first row until colonne reads valeur; with no match the loop stops at
    // the end, and the check below fails with the searched value as its message.
    while (!m_liste->fin() && m_liste->ligneCourante().texte(colonne) != valeur)
        m_liste->suivant();
    QVERIFY2(!m_liste->fin(), qPrintable(valeur));
}

void TestDetailSurBase::doubleClicSurUneLigne_data()
{
    QTest::addColumn<Liste>("liste");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("corps");

    // Each row names the list, a column and value that pick the fixture row, then the window's
    // title and body; body lines are separated by \r.
    QTest::newRow("naissance, parents et conjoint")
        << Liste::Naissances << u"PRENOM"_s << u"Jean"_s << u"MARTIN Jean"_s
        << u"Naissance: 14 février 1950 à Saint-Étienne 42000\r\rPère: MARTIN Émile\r\r"
           u"Mère: BÉRANGER Louise\r\rDernier conjoint: GARÇON Zoé"_s;
    QTest::newRow("naissance, décédée sans décès")
        << Liste::Naissances << u"PRENOM"_s << u"Bénédicte"_s << u"FRANÇOIS Bénédicte"_s
        << u"Naissance: 20 février 1940 à Forêt-la-Folie 27510\r\rDécédée"_s;
    // A row with neither surname nor first name gives a title of one space.
    QTest::newRow("naissance, sans nom ni prénom")
        << Liste::Naissances << u"DATE_NAISSANCE"_s << u"20 février 1970"_s << u" "_s
        << u"Naissance: 20 février 1970\r\rDernier conjoint: GIRARD Anaïs"_s;
    QTest::newRow("décès, naissance et conjoint")
        << Liste::Deces << u"PRENOM"_s << u"Émile"_s << u"MARTIN Émile"_s
        << u"Naissance: 11 mai 1925 à Épernay 51200\r\rDécès: 1 février 2009 à Château-Thierry "
           u"02400\r\rDernier conjoint: BÉRANGER Louise"_s;
    QTest::newRow("décès sans naissance ni lieu")
        << Liste::Deces << u"PRENOM"_s << u"Jacques"_s << u"NOIR Jacques"_s
        << u"Décès: 5 février 2000"_s;
    // Married June 1985, so 24 years in June 2009.
    QTest::newRow("mariage, trois enfants")
        << Liste::Mariages << u"FEMME"_s << u"GARÇON Zoé"_s
        << u"24 ans de Mariage  Noces de Satin"_s
        << u"Mariage: 21 juin 1985 à Fère-en-Tardenois 02130\rCélébré à l'église Saint-Macre\r\r"
           u"Mari: MARTIN Jean\r        naissance: 14 février 1950  \r\r"
           u"Femme: GARÇON Zoé\r        naissance: 14 février 1960  \r\r"
           u"Enfants:\r        MARTIN  \r        MARTIN Noël  (1986)\r        MARTIN Anaïs  (1987)"_s;
    // 1948 to 2009 is 61 years; this title gives no anniversary name.
    QTest::newRow("mariage, mari décédé")
        << Liste::Mariages << u"FEMME"_s << u"BÉRANGER Louise"_s << u"Il y a 61 ans"_s
        << u"Mariage: 12 juin 1948 à Château-Thierry\r\rMari: MARTIN Émile\r        naissance: "
           u"11 mai 1925  \r        décès: 1 février 2009\r\rFemme: BÉRANGER Louise\r\r"
           u"Enfants:\r        MARTIN Jean  (1950)"_s;
    // 1925 to 2009 is 84 years.
    QTest::newRow("mariage, 84 ans, code postal sans ville")
        << Liste::Mariages << u"FEMME"_s << u"LEFÈVRE Hélène"_s << u"84 ans de Mariage"_s
        << u"Mariage: 12 juin 1925 02400\r\rMari: CHÂTEAU Ernest\r        naissance: 3 février "
           u"1899  \r\rFemme: LEFÈVRE Hélène\r        naissance: 3 février 1900  "_s;
    // 1924 to 2009 is 85 years.
    QTest::newRow("mariage, 85 ans")
        << Liste::Mariages << u"FEMME"_s << u"BLANCHE Amélie"_s
        << u"85 ans de Mariage  Noces d'Uranium"_s
        << u"Mariage: 30 juin 1924\r\rMari: ROUX Marcel\r        naissance: février  \r\r"
           u"Femme: BLANCHE Amélie"_s;
}

// The window is modal over the main window and centred on it, shows the
// row's title and body with the database's accented letters, has the focus
// on its button, closes by it and is freed.
void TestDetailSurBase::doubleClicSurUneLigne()
{
    QFETCH(Liste, liste);
    QFETCH(QString, colonne);
    QFETCH(QString, valeur);
    QFETCH(QString, titre);
    QFETCH(QString, corps);

    ouvrirSur(liste, colonne, valeur);
    // A failed QVERIFY2 in ouvrirSur returns only from the helper, so this stops the test before a
    // double-click on the wrong row.
    if (QTest::currentTestFailed())
        return;

    QObject contexte;
    FenetreModaleVue vue;
    // Set up before the double-click so that the modal window shown by it is observed and closed.
    fermerLaFenetreModale(contexte, vue);
    doubleClic(liste, m_principale.get(), *m_liste, *m_enfants);

    QVERIFY(vue.vue);
    // Births and deaths share TFormNaissance; only marriages use TFormMariage.
    QCOMPARE(vue.classe, liste == Liste::Mariages ? u"calendrino::TFormMariage"_s
                                                  : u"calendrino::TFormNaissance"_s);
    QCOMPARE(vue.titre, titre);
    QCOMPARE(vue.texte, corps);
    // The label shows the body with each \r turned into \n.
    QCOMPARE(vue.libelle, QString(corps).replace(u'\r', u'\n'));
    // Centred to the pixel: odd sizes round by half a pixel.
    const QPointF ecart = vue.centre - QRectF(m_principale->geometry()).center();
    QVERIFY2(qAbs(ecart.x()) <= 0.5 && qAbs(ecart.y()) <= 0.5,
             qPrintable(u"écart %1,%2"_s.arg(ecart.x()).arg(ecart.y())));
    QCOMPARE(vue.focus, u"BitBtnFermer"_s);
    QVERIFY(vue.fermeeParLeBouton);
    QVERIFY(vue.fenetre.isNull());
    // The double-click leaves the list open.
    QVERIFY(m_liste->estOuverte());
}

void TestDetailSurBase::listeFermee_data()
{
    QTest::addColumn<Liste>("liste");
    QTest::addColumn<QString>("champ");

    QTest::newRow("naissances") << Liste::Naissances << u"nom"_s;
    QTest::newRow("décès") << Liste::Deces << u"nom"_s;
    // Each expected message is built below from the same field name, so only the name has to
    // match.
    QTest::newRow("mariages") << Liste::Mariages << u"NOCE"_s;
}

// Without a database the lists are closed: the double-click fails on the
// first column it reads, and no window is made.
void TestDetailSurBase::listeFermee()
{
    QFETCH(Liste, liste);
    QFETCH(QString, champ);

    QObject contexte;
    FenetreModaleVue vue;
    fermerLaFenetreModale(contexte, vue);
    QString erreur;
    try {
        doubleClic(liste, m_principale.get(), *m_liste, *m_enfants);
    } catch (const ErreurChampIntrouvable& e) {
        erreur = e.message();
    }
    // Runs pending events before checking that no QDialog child of the main window is left.
    QCoreApplication::processEvents();

    // With no exception thrown erreur stays empty and this comparison fails.
    QCOMPARE(erreur, ErreurChampIntrouvable(champ).message());
    QVERIFY(!vue.vue);
    QVERIFY(m_principale->findChildren<QDialog*>().isEmpty());
}

QTEST_MAIN(TestDetailSurBase)
#include "tst_detailsurbase.moc"

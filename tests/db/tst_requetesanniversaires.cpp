/*
 * Checks the SQL text from requeteNaissances, requeteMariages, requeteDeces with anneeSeuilDeces,
 * RequeteEnfants::texte and requeteAvecCles against fixture files, character for character. The
 * data functions build each statement and read its fixture up front, so texte and avecCles only
 * compare two strings. A missing fixture yields a placeholder that fails the comparison with the
 * file's path. Inputs that are not one of the known selection statements must make requeteAvecCles
 * throw ErreurBase.
 */
#include "db/ErreurBase.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"
#include "tests/support/BaseDeTest.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// A statement as the genealogy database expects it, byte for byte, CR LF
// line ends included: tests/fixtures/requetes/NOM.sql.
QString attendue(const QString& nom)
{
    QFile fichier(BaseDeTest::fixture(u"requetes/%1.sql"_s.arg(nom)));
    // The placeholder text equals no statement, so an unreadable fixture fails its row and names
    // the file instead of aborting the run.
    if (!fichier.open(QIODevice::ReadOnly))
        return u"(fixture %1 illisible)"_s.arg(fichier.fileName());
    // The file is opened without QIODevice::Text, so the CR LF line ends reach the comparison
    // untouched.
    return QString::fromUtf8(fichier.readAll());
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
};

void TestRequetesAnniversaires::texte_data()
{
    QTest::addColumn<QString>("produit");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("naissances, vivants")
        << requeteNaissances(0) << attendue(u"naissances-vivants"_s);
    QTest::newRow("naissances, tous") << requeteNaissances(1) << attendue(u"naissances-tous"_s);
    // A choice of -1, nothing selected, must give the same text as choice 1.
    QTest::newRow("naissances, rien de choisi")
        << requeteNaissances(-1) << attendue(u"naissances-tous"_s);
    QTest::newRow("mariages, vivants") << requeteMariages(0) << attendue(u"mariages-vivants"_s);
    QTest::newRow("mariages, tous") << requeteMariages(1) << attendue(u"mariages-tous"_s);
    QTest::newRow("mariages, rien de choisi")
        << requeteMariages(-1) << attendue(u"mariages-tous"_s);
    // anneeSeuilDeces(2009, 10) must yield 1999, that is 2009 minus 10.
    QTest::newRow("décès, 10 ans en 2009")
        << requeteDeces(anneeSeuilDeces(2009, 10)) << attendue(u"deces-1999"_s);
    QTest::newRow("décès, 1 an en 2009")
        << requeteDeces(anneeSeuilDeces(2009, 1)) << attendue(u"deces-2008"_s);
    // 2009 minus 2008 gives 1, the smallest threshold that still filters.
    QTest::newRow("décès, 2008 ans en 2009: seuil 1")
        << requeteDeces(anneeSeuilDeces(2009, 2008)) << attendue(u"deces-1"_s);
    // A limit of 0, a negative one, or one equal to or above the year must all give the unfiltered
    // statement.
    QTest::newRow("décès, sans limite")
        << requeteDeces(anneeSeuilDeces(2009, 0)) << attendue(u"deces-tous"_s);
    QTest::newRow("décès, limite négative")
        << requeteDeces(anneeSeuilDeces(2009, -5)) << attendue(u"deces-tous"_s);
    QTest::newRow("décès, limite de l'année même")
        << requeteDeces(anneeSeuilDeces(2009, 2009)) << attendue(u"deces-tous"_s);
    QTest::newRow("décès, limite au-delà de l'année")
        << requeteDeces(anneeSeuilDeces(2009, 2500)) << attendue(u"deces-tous"_s);
    QTest::newRow("enfants") << RequeteEnfants::texte() << attendue(u"enfants"_s);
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
        << requeteNaissances(0) << attendue(u"naissances-vivants-cles"_s);
    QTest::newRow("naissances, tous")
        << requeteNaissances(1) << attendue(u"naissances-tous-cles"_s);
    QTest::newRow("mariages, vivants")
        << requeteMariages(0) << attendue(u"mariages-vivants-cles"_s);
    QTest::newRow("mariages, tous") << requeteMariages(1) << attendue(u"mariages-tous-cles"_s);
    // Here requeteDeces takes the threshold year directly, and requeteDeces(0) must give the
    // unfiltered statement with its keys.
    QTest::newRow("décès, 10 ans en 2009") << requeteDeces(1999) << attendue(u"deces-1999-cles"_s);
    QTest::newRow("décès, sans limite") << requeteDeces(0) << attendue(u"deces-tous-cles"_s);
}

void TestRequetesAnniversaires::avecCles()
{
    QFETCH(QString, requete);
    QFETCH(QString, attendu);
    QCOMPARE(requeteAvecCles(requete), attendu);
}

void TestRequetesAnniversaires::avecClesRequeteInconnue_data()
{
    QTest::addColumn<QString>("requete");

    // requeteAvecCles must refuse each of these four inputs.
    QTest::newRow("vide") << QString();
    QTest::newRow("enfants") << RequeteEnfants::texte();
    // Keeps only the text before the first CR LF, so the selection line arrives without its line
    // end.
    QTest::newRow("sélection sans fin de ligne") << requeteNaissances(1).section(u"\r\n"_s, 0, 0);
    // requeteAvecCles does not accept its own output: a second application must throw.
    QTest::newRow("déjà avec la clé") << requeteAvecCles(requeteMariages(1));
}

void TestRequetesAnniversaires::avecClesRequeteInconnue()
{
    QFETCH(QString, requete);
    QVERIFY_THROWS_EXCEPTION(ErreurBase, requeteAvecCles(requete));
}

QTEST_GUILESS_MAIN(TestRequetesAnniversaires)
#include "tst_requetesanniversaires.moc"

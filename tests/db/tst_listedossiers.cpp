/*
 * Tests listerDossiers against databases that CREER_BASE builds from SQL fixtures. Each data row
 * names the scripts to run and the Dossier list expected, in order. Each test opens its own
 * Connexion on a file in one shared temporary directory. The error cases check two things: a
 * missing table raises an ErreurBase that names it and leaves the connection open, and a Connexion
 * never connected raises ErreurBase as well.
 */
#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/ListeDossiers.h"
#include "tests/support/BaseDeTest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The dossier list that "Connecter" shows, on real databases.
class TestListeDossiers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entrees_data();
    void entrees();
    void tableAbsente();
    void baseFermee();

private:
    QTemporaryDir m_dossier;
};

void TestListeDossiers::entrees_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QList<Dossier>>("attendu");

    // The keys are expected in numeric order (1, 2, 7, 12, 123); sorted as text, 12 and 123 would
    // come before 2. Key 7 expects a null name, and the accented names must come back intact.
    QTest::newRow("famille") << QStringList{u"famille.sql"_s}
                             << QList<Dossier>{{u"1"_s, u"Famille"_s},
                                               {u"2"_s, u"Dupont"_s},
                                               {u"7"_s, QString()},
                                               {u"12"_s, u"Lefèvre et Garçon"_s},
                                               {u"123"_s, u"Généalogie de Noël"_s}};
    // With no script to run, the list must come back empty.
    QTest::newRow("aucun dossier") << QStringList() << QList<Dossier>();
}

void TestListeDossiers::entrees()
{
    QFETCH(QStringList, scripts);
    QFETCH(QList<Dossier>, attendu);

    // The data tag names the database file, so each row gets its own file in the shared directory.
    const QString fichier = m_dossier.filePath(QString::fromUtf8(QTest::currentDataTag()));
    CREER_BASE(fichier, (scripts));
    Connexion connexion;
    connexion.definirNomBase(fichier);
    connexion.connecter();
    QCOMPARE(listerDossiers(connexion), attendu);
    // The statement started the transaction, which stays active.
    QVERIFY(connexion.transactionActive());
}

void TestListeDossiers::tableAbsente()
{
    const QString fichier = m_dossier.filePath(u"sans_dossier.fdb"_s);
    CREER_BASE(fichier, {u"sans_dossier.sql"_s});
    Connexion connexion;
    connexion.definirNomBase(fichier);
    connexion.connecter();
    try {
        listerDossiers(connexion);
        // Reached only if listerDossiers returns normally.
        QFAIL("la liste aurait dû échouer");
    } catch (const ErreurBase& erreur) {
        QVERIFY2(erreur.message().contains(u"DOSSIER"_s), qPrintable(erreur.message()));
    }
    // The failed statement must not take the connection down with it.
    QVERIFY(connexion.estConnectee());
}

void TestListeDossiers::baseFermee()
{
    Connexion connexion;
    // This Connexion is given no database name and is never connected.
    QVERIFY_THROWS_EXCEPTION(ErreurBase, listerDossiers(connexion));
}

QTEST_GUILESS_MAIN(TestListeDossiers)
#include "tst_listedossiers.moc"

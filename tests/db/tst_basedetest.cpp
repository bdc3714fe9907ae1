/*
 * Checks the helper that builds test databases from fixture scripts. A database it builds answers
 * a stored procedure through Qt's QIBASE driver, and a script naming an unknown table makes
 * BaseDeTest::creer return an error text.
 */
#include "tests/support/BaseDeTest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The test databases themselves: built from the fixture scripts by isql-fb,
// readable with the embedded engine, and a broken script is a failure.
class TestBaseDeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unionsDUnePersonne_data();
    void unionsDUnePersonne();
    void scriptFautifEchoue();

private:
    // Kept for the whole test case, so the database built by the first row stays available to the
    // later rows.
    QTemporaryDir m_dossier;
};

void TestBaseDeTest::unionsDUnePersonne_data()
{
    QTest::addColumn<int>("personne");
    QTest::addColumn<QStringList>("conjoints");

    QTest::newRow("mari de deux unions")
        << 1 << QStringList{u"LEFÈVRE Hélène 1980"_qs, u"GARÇON Zoé -"_qs};
    QTest::newRow("épouse") << 2 << QStringList{u"MARTIN Jean 1980"_qs};
    QTest::newRow("sans union") << 42 << QStringList{};
}

void TestBaseDeTest::unionsDUnePersonne()
{
    QFETCH(int, personne);
    QFETCH(QStringList, conjoints);

    const QString fichier = m_dossier.filePath(QStringLiteral("unions.fdb"));
    // The file persists across rows, so only the first row builds it.
    if (!QFileInfo::exists(fichier))
        CREER_BASE(fichier, {QStringLiteral("unions.sql")});

    QStringList lus;
    {
        QSqlDatabase base =
            QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("t"));
        base.setDatabaseName(fichier);
        base.setUserName(QStringLiteral("SYSDBA"));
        base.setPassword(QStringLiteral("masterkey"));
        QVERIFY2(base.open(), qPrintable(base.lastError().text()));
        QSqlQuery requete(base);
        QVERIFY(requete.prepare(
            QStringLiteral("select nom, prenom, annee_mariage from proc_trouve_unions(0, ?) order "
                           "by annee_mariage desc")));
        requete.addBindValue(personne);
        QVERIFY2(requete.exec(), qPrintable(requete.lastError().text()));
        while (requete.next()) {
            const QVariant annee = requete.value(2);
            // Each union becomes "name first-name year", with "-" for a union without a year; the
            // expected order puts that union after the dated one.
            lus << requete.value(0).toString() + u' ' + requete.value(1).toString() + u' ' +
                       (annee.isNull() ? QStringLiteral("-") : annee.toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("t"));
    QCOMPARE(lus, conjoints);
}

void TestBaseDeTest::scriptFautifEchoue()
{
    QTemporaryFile script(m_dossier.filePath(QStringLiteral("XXXXXX.sql")));
    QVERIFY(script.open());
    script.write("INSERT INTO TABLE_ABSENTE VALUES (1);\n");
    // Flushed so the whole script is on disk before the builder reads it by name.
    script.flush();
    const QString erreur =
        BaseDeTest::creer(m_dossier.filePath(QStringLiteral("fautive.fdb")), {script.fileName()});
    // creer reports the failure as text rather than throwing, and that text names the offending
    // table.
    QVERIFY(erreur.contains(QStringLiteral("TABLE_ABSENTE")));
}

QTEST_GUILESS_MAIN(TestBaseDeTest)
#include "tst_basedetest.moc"

/*
 * Tests genererArbre, which builds a family tree from a person count, a dossier count and a seed.
 * It also tests the CALENDRINO_GENERE program, which writes such a tree into a database file.
 * memesPersonnes compares two trees person by person, showing that a seed repeats and that another
 * seed differs. arbrePlausible checks keys, parent order, age gaps, dates and dossier use at three
 * sizes. baseChargee runs the program, reads the file back through the QIBASE driver and compares
 * the counts with a tree generated in process from the same person and dossier counts.
 */
#include "db/MoteurEmbarque.h"
#include "demo/Arbre.h"
#include "tests/support/Processus.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace calendrino;

// The demo and benchmark family trees: deterministic, plausible, and loaded
// whole into a real database.
class TestGenere : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memeGraineMemeArbre();
    void arbrePlausible_data();
    void arbrePlausible();
    void baseChargee();
};

// Equal when both trees have as many people and as many couples, and each person at the same index
// has the same names, birth date, parents and death flag; couples are compared by count only.
static bool memesPersonnes(const Arbre& a, const Arbre& b)
{
    if (a.personnes.size() != b.personnes.size() || a.couples.size() != b.couples.size())
        return false;
    for (std::size_t i = 0; i < a.personnes.size(); ++i) {
        const Personne &p = a.personnes[i], &q = b.personnes[i];
        if (p.nom != q.nom || p.prenom != q.prenom || p.naissance.annee != q.naissance.annee ||
            p.naissance.mois != q.naissance.mois || p.naissance.jour != q.naissance.jour ||
            p.pere != q.pere || p.mere != q.mere || p.decede != q.decede)
            return false;
    }
    return true;
}

void TestGenere::memeGraineMemeArbre()
{
    QVERIFY(memesPersonnes(genererArbre(2000, 2, 7), genererArbre(2000, 2, 7)));
    // A seed changed by one must change at least one person.
    QVERIFY(!memesPersonnes(genererArbre(2000, 2, 7), genererArbre(2000, 2, 8)));
}

void TestGenere::arbrePlausible_data()
{
    QTest::addColumn<int>("personnes");
    QTest::addColumn<int>("dossiers");
    QTest::newRow("démo") << 3000 << 3;
    QTest::newRow("grand") << 40000 << 7;
    // Even five people spread over two dossiers must use both.
    QTest::newRow("minuscule") << 5 << 2;
}

void TestGenere::arbrePlausible()
{
    QFETCH(int, personnes);
    QFETCH(int, dossiers);
    const Arbre arbre = genererArbre(personnes, dossiers, 1);

    QCOMPARE(arbre.personnes.size(), std::size_t(personnes));
    std::set<int> dossiersVus;
    int vivants = 0, sansJour = 0;
    for (std::size_t i = 0; i < arbre.personnes.size(); ++i) {
        const Personne& p = arbre.personnes[i];
        // Keys run from 1 without gaps, so key k sits at index k minus 1, which the parent and
        // couple lookups below rely on.
        QCOMPARE(p.cle, int(i) + 1);
        dossiersVus.insert(p.dossier);
        vivants += p.decede ? 0 : 1;
        // A day of 0 marks a birth date recorded without its day.
        sansJour += p.naissance.jour == 0 ? 1 : 0;
        QVERIFY(p.naissance.mois >= 1 && p.naissance.mois <= 12);
        QVERIFY(p.naissance.annee <= 2025);
        for (int parent : {p.pere, p.mere}) {
            // 0 means no parent is recorded.
            if (parent == 0)
                continue;
            // A parent always comes earlier in the list than the child.
            QVERIFY(parent < p.cle);
            // Each parent must be born at least 16 years before the child.
            QVERIFY(arbre.personnes[std::size_t(parent - 1)].naissance.annee + 16 <=
                    p.naissance.annee);
        }
        if (p.decede) {
            QVERIFY(p.deces.annee >= p.naissance.annee);
            // The age at death lies between 0 and the difference of the two years.
            QVERIFY(p.ageAuDeces >= 0 && p.ageAuDeces <= p.deces.annee - p.naissance.annee);
        }
    }
    // Exactly as many distinct dossiers as requested must be used.
    QCOMPARE(int(dossiersVus.size()), dossiers);
    for (const Couple& c : arbre.couples) {
        // Couples refer to people by key: the husband must have sexe 1 and the wife sexe 2.
        QCOMPARE(arbre.personnes[std::size_t(c.mari - 1)].sexe, 1);
        QCOMPARE(arbre.personnes[std::size_t(c.femme - 1)].sexe, 2);
    }
    // Only trees of at least 3000 people are held to these shares; for 3000 that means between 600
    // and 1200 living, and between 30 and 90 born without a day, both bounds excluded.
    if (personnes >= 3000) {
        const double partVivants = 100.0 * vivants / personnes;
        QVERIFY2(partVivants > 20 && partVivants < 40, qPrintable(QString::number(partVivants)));
        const double partSansJour = 100.0 * sansJour / personnes;
        QVERIFY2(partSansJour > 1 && partSansJour < 3, qPrintable(QString::number(partSansJour)));
    }
}

void TestGenere::baseChargee()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("démo.fdb"));
    QProcess genere;
    genere.setProcessChannelMode(QProcess::MergedChannels);
    genere.start(QStringLiteral(CALENDRINO_GENERE),
                 {QStringLiteral("--personnes"), QStringLiteral("300"),
                  QStringLiteral("--dossiers"), QStringLiteral("2"), fichier});
    // attendreFin returns a message if the program fails or is still running after 120 s; none is
    // expected.
    const std::optional<QString> echec = attendreFin(genere, 120000);
    QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
    // With the channels merged, readAll gives the program's whole output for the failure message.
    QVERIFY2(genere.exitCode() == 0, genere.readAll().constData());
    // No file with the .partiel suffix may remain beside the result once the program has
    // succeeded.
    QVERIFY(!QFileInfo::exists(fichier + QStringLiteral(".partiel")));

    // The program gets no seed option, and its file is expected to hold the tree of seed 1.
    const Arbre attendu = genererArbre(300, 2, 1);
    const Personne& premier = attendu.personnes.front();
    // Prepares the embedded engine before the QIBASE connection below opens the file.
    calendrino::preparerMoteurEmbarque();
    {
        // The named connection lives in a block, so base and requete are destroyed before
        // removeDatabase, which Qt would otherwise warn about as still in use.
        QSqlDatabase base =
            QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("genere"));
        base.setDatabaseName(fichier);
        base.setUserName(QStringLiteral("SYSDBA"));
        base.setPassword(QStringLiteral("masterkey"));
        QVERIFY2(base.open(), qPrintable(base.lastError().text()));
        QSqlQuery requete(base);
        // One row from rdb$database returns five values: the person, union and dossier counts, the
        // first person's birth year, and how many surnames contain an accented capital.
        QVERIFY(requete.exec(QStringLiteral(
            "select (select count(*) from individu), (select count(*) from t_union), "
            "(select count(*) from dossier), (select annee_naissance from individu where cle_fiche "
            "= 1), "
            "(select count(*) from individu where nom similar to '%[ÀÂÇÉÈÊËÎÏÔÛÙÜ]%') "
            "from rdb$database")));
        QVERIFY(requete.next());
        QCOMPARE(requete.value(0).toInt(), 300);
        // Read as an unsigned 64-bit value to compare with couples.size(), a std::size_t.
        QCOMPARE(requete.value(1).toULongLong(), attendu.couples.size());
        QCOMPARE(requete.value(2).toInt(), 2);
        QCOMPARE(requete.value(3).toInt(), premier.naissance.annee);
        // At least one accented surname must survive the trip into the file.
        QVERIFY(requete.value(4).toInt() > 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("genere"));
}

QTEST_GUILESS_MAIN(TestGenere)
#include "tst_genere.moc"

/*
 * Checks lireFamilleProche, which reads from a database the people within a given number of
 * kinship steps of a start person, and the unions that touch them. initTestCase builds a small
 * database from a script once and keeps one connection, which the parente and inconnue cases
 * share. parente compares the sorted result sets with fixed lists, and inconnue expects no result
 * for an unknown key or dossier. arbreGenere runs an external generator to fill a second database
 * and builds in memory, with genererArbre, the tree the comparison expects that database to hold.
 * It then checks each database walk against the breadth-first walk of that tree, for several start
 * people and step counts.
 */
#include "db/Connexion.h"
#include "db/FamilleProche.h"
#include "demo/Arbre.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Processus.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// QSet has no order, so the keys are copied into a list and sorted ascending before QCOMPARE meets
// the ascending expected lists; an empty set gives an empty list.
QList<qint32> trie(const QSet<qint32>& cles)
{
    // Copies every key of the set into a list, in the set's arbitrary order, for the sort below.
    QList<qint32> liste(cles.cbegin(), cles.cend());
    std::sort(liste.begin(), liste.end());
    return liste;
}

// The same walk, breadth first over every step, on the generated tree in
// memory: what the database's pruned walk must find.
FamilleProche parcoursEnLargeur(const Arbre& arbre, qint32 depart, int degres)
{
    // Undirected adjacency: each person is linked both ways to father and mother, and each husband
    // to his wife. One step can therefore go up, down, or across a union.
    std::map<qint32, std::vector<qint32>> voisins;
    const auto relier = [&voisins](int a, int b) {
        // A key of 0 marks a missing parent or spouse and is never linked; otherwise 0 would
        // become a neighbour of everyone without a parent and join unrelated people in two steps.
        if (a != 0 && b != 0) {
            voisins[a].push_back(b);
            voisins[b].push_back(a);
        }
    };
    for (const Personne& personne : arbre.personnes) {
        relier(personne.cle, personne.pere);
        relier(personne.cle, personne.mere);
    }
    for (const Couple& couple : arbre.couples)
        relier(couple.mari, couple.femme);

    // The map doubles as the visited set: emplace succeeds only for a person not reached yet, so
    // each person is queued once, at the smallest step count.
    std::map<qint32, int> distances{{depart, 0}};
    std::deque<qint32> aVoir{depart};
    while (!aVoir.empty()) {
        const qint32 personne = aVoir.front();
        aVoir.pop_front();
        // People at the limit are kept but not expanded. With degres 1, the start is at 0 and its
        // neighbours get 1; when they are popped they stop here, so the result is the start plus
        // its direct links.
        if (distances[personne] == degres)
            continue;
        // operator[] gives an empty vector for a person with no links, such as a start without
        // relatives, so the loop then does nothing.
        for (const qint32 voisin : voisins[personne]) {
            if (distances.emplace(voisin, distances[personne] + 1).second)
                aVoir.push_back(voisin);
        }
    }
    FamilleProche famille;
    for (const auto& [personne, distance] : distances)
        famille.personnes.insert(personne);
    // A union is kept as soon as either spouse is in the family, even when the other spouse lies
    // beyond the limit.
    for (const Couple& couple : arbre.couples) {
        if (famille.personnes.contains(couple.mari) || famille.personnes.contains(couple.femme))
            famille.unions.insert(couple.cle);
    }
    return famille;
}

} // namespace

// The close family walked by the database: a known kinship, then a generated
// tree of many cousins against a plain breadth-first walk.
class TestFamilleProche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parente_data();
    void parente();
    void inconnue_data();
    void inconnue();
    void arbreGenere();

private:
    // The temporary directory holds every database file of the test and is removed with it when
    // the test object is destroyed.
    QTemporaryDir m_dossier;
    // One connection to the script-built base, opened once in initTestCase and used by parente and
    // inconnue.
    std::unique_ptr<Connexion> m_connexion;
};

void TestFamilleProche::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString fichier = m_dossier.filePath(u"proches.fdb"_s);
    // The script base is created before the connection is named and opened, so connecter finds the
    // file.
    CREER_BASE(fichier, {u"proches.sql"_s});
    m_connexion = std::make_unique<Connexion>();
    m_connexion->definirNomBase(fichier);
    m_connexion->connecter();
}

void TestFamilleProche::parente_data()
{
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("degres");
    QTest::addColumn<QList<qint32>>("personnes");
    QTest::addColumn<QList<qint32>>("unions");

    // Each row gives a start key, a step count, and the expected people and unions in ascending
    // order, because the results go through trie.
    QTest::newRow("1 pas : parents, conjoint, enfant")
        << 1 << 1 << QList<qint32>{1, 2, 3, 7, 8} << QList<qint32>{101, 102, 103};
    QTest::newRow("2 pas : sœur, demi-frère, grands-parents, belle-fille")
        << 1 << 2 << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}
        << QList<qint32>{101, 102, 103, 104};
    QTest::newRow("3 pas : oncle, père sans union de la belle-fille")
        << 1 << 3 << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}
        << QList<qint32>{101, 102, 103, 104, 105};
    QTest::newRow("4 pas : la cousine et sa mère")
        << 1 << 4 << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
        << QList<qint32>{101, 102, 103, 104, 105};
    QTest::newRow("10 pas : tous les parents, personne d'autre")
        << 1 << 10 << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}
        << QList<qint32>{101, 102, 103, 104, 105};
    QTest::newRow("sans parent : elle seule et son union")
        << 16 << 3 << QList<qint32>{16} << QList<qint32>{106};
    QTest::newRow("la cousine, de l'autre côté")
        << 14 << 2 << QList<qint32>{11, 12, 13, 14, 15, 17} << QList<qint32>{104, 105};
}

void TestFamilleProche::parente()
{
    QFETCH(int, cle);
    QFETCH(int, degres);
    QFETCH(QList<qint32>, personnes);
    QFETCH(QList<qint32>, unions);

    // Dossier 1 holds the script's people; an empty optional would mean the start person was not
    // found there.
    const std::optional<FamilleProche> famille = lireFamilleProche(*m_connexion, cle, 1, degres);
    QVERIFY(famille);
    QCOMPARE(trie(famille->personnes), personnes);
    QCOMPARE(trie(famille->unions), unions);
}

void TestFamilleProche::inconnue_data()
{
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("dossier");

    // Each row is a key and a dossier for which no close family can be read.
    QTest::newRow("aucune fiche") << 99 << 1;
    QTest::newRow("fiche d'un autre dossier") << 18 << 1;
    QTest::newRow("dossier sans cette fiche") << 1 << 2;
}

void TestFamilleProche::inconnue()
{
    QFETCH(int, cle);
    QFETCH(int, dossier);
    QVERIFY(!lireFamilleProche(*m_connexion, cle, dossier, 4));
}

void TestFamilleProche::arbreGenere()
{
    // The same count goes on the generator's command line and to genererArbre; if the two
    // differed, the trees would not match.
    constexpr int kPersonnes = 3000;
    const QString fichier = m_dossier.filePath(u"arbre.fdb"_s);
    QProcess genere;
    // Merged channels let readAll return both standard output and error as the failure message.
    genere.setProcessChannelMode(QProcess::MergedChannels);
    genere.start(QStringLiteral(CALENDRINO_GENERE),
                 {u"--personnes"_s, QString::number(kPersonnes), u"--dossiers"_s, u"1"_s, fichier});
    // The generator gets two minutes (120000 ms); a returned message means it failed to finish,
    // and it is shown as the failure text.
    const std::optional<QString> echec = attendreFin(genere, 120000);
    QVERIFY2(!echec, qPrintable(echec.value_or(QString())));
    QVERIFY2(genere.exitCode() == 0, genere.readAll().constData());
    const Arbre arbre = genererArbre(kPersonnes, 1, 1);

    Connexion connexion;
    connexion.definirNomBase(fichier);
    connexion.connecter();
    // Five start keys spread over the 3000 people and four step counts give twenty walks, each
    // compared on its own.
    for (const qint32 depart : {1, 700, 1500, 2200, 2999}) {
        for (const int degres : {1, 3, 6, 10}) {
            const std::optional<FamilleProche> lue =
                lireFamilleProche(connexion, depart, 1, degres);
            QVERIFY(lue);
            const FamilleProche attendue = parcoursEnLargeur(arbre, depart, degres);
            const QByteArray cas =
                "depuis " + QByteArray::number(depart) + ", " + QByteArray::number(degres) + " pas";
            // QSet equality ignores order, so no sort is needed here; the message names the
            // failing start and step count.
            QVERIFY2(lue->personnes == attendue.personnes, cas.constData());
            QVERIFY2(lue->unions == attendue.unions, cas.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestFamilleProche)
#include "tst_familleproche.moc"

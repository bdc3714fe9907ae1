/*
 * Checks that the command-line tool, run on a test database, keeps only the anniversaries of one
 * person and of their kin within a given number of steps. initTestCase builds the database and a
 * registry file once in a temporary directory. Each test then runs the tool through
 * AideCli::lancer with that registry and a date-time string, and checks the exit status, error
 * text and output. mois reads the JSON export through personnesDe, prochains checks lines of the
 * text format, and cleInconnue checks the refusal of a key that matches no one.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// "liste: who" for each entry of a list, in the export's order.
QStringList personnesDe(const QJsonArray& entrees, const QString& liste)
{
    QStringList lues;
    for (const QJsonValue& valeur : entrees) {
        const QJsonObject entree = valeur.toObject();
        // An entry with a "mari" key is read as a couple and shows as "mari et femme"; any other
        // shows as "nom prenom", e.g. "MARTIN Paul".
        const QString qui =
            entree.contains(u"mari"_s)
                ? entree.value(u"mari"_s).toString() + u" et "_s +
                      entree.value(u"femme"_s).toString()
                : entree.value(u"nom"_s).toString() + u' ' + entree.value(u"prenom"_s).toString();
        lues << liste + u": "_s + qui;
    }
    return lues;
}

} // namespace

// --famille and --degres: only the anniversaries of a person and of their
// kin within so many steps, in every kind of run.
class TestCliFamille : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mois_data();
    void mois();
    void prochains();
    void cleInconnue();

private:
    // Holds the database and the registry for the whole run, and is removed with the test object.
    QTemporaryDir m_dossier;
    // Written once in initTestCase and passed to every run of the tool.
    QString m_registre;
};

void TestCliFamille::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString base = m_dossier.filePath(u"proches.fdb"_s);
    // The database is filled from both scripts, in the order given.
    CREER_BASE(base, {u"proches.sql"_s, u"cli/proches_mars.sql"_s});
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = base;
    m_registre = m_dossier.filePath(u"proches.reg"_s);
    // The settings name only the database; their registry text is what each run reads.
    QVERIFY(calendrino::ecrireFichier(m_registre, calendrino::texteRegistre(reglages)));
}

void TestCliFamille::mois_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("degres");
    QTest::addColumn<QStringList>("attendus");

    // For key 1, each further step adds kin. At 2 steps come Claire, the Jules and Rose marriage
    // and Jules's death; at 3 a marriage with one spouse among the kin; at 4 the cousin Emma.
    QTest::newRow("lui, sa femme et leur mariage")
        << u"1"_s << u"1"_s
        << QStringList{u"naissances: MARTIN Paul"_s, u"mariages: MARTIN Paul et NOËL Sophie"_s};
    QTest::newRow("grands-parents : leur mariage, un décès")
        << u"1"_s << u"2"_s
        << QStringList{u"naissances: MARTIN Paul"_s, u"naissances: MARTIN Claire"_s,
                       u"mariages: MARTIN Paul et NOËL Sophie"_s,
                       u"mariages: MARTIN Jules et FABRE Rose"_s, u"deces: MARTIN Jules"_s};
    QTest::newRow("l'oncle : le mariage dont un seul époux en est")
        << u"1"_s << u"3"_s
        << QStringList{u"naissances: MARTIN Paul"_s,
                       u"naissances: MARTIN Claire"_s,
                       u"mariages: MARTIN Paul et NOËL Sophie"_s,
                       u"mariages: MARTIN Jules et FABRE Rose"_s,
                       u"mariages: MARTIN Victor et PETIT Irène"_s,
                       u"deces: MARTIN Jules"_s};
    QTest::newRow("la cousine à 4 pas") << u"1"_s << u"4"_s
                                        << QStringList{u"naissances: MARTIN Paul"_s,
                                                       u"naissances: MARTIN Claire"_s,
                                                       u"naissances: MARTIN Emma"_s,
                                                       u"mariages: MARTIN Paul et NOËL Sophie"_s,
                                                       u"mariages: MARTIN Jules et FABRE Rose"_s,
                                                       u"mariages: MARTIN Victor et PETIT Irène"_s,
                                                       u"deces: MARTIN Jules"_s};
    // Key 16 with 10 steps still gives one birth, since this person has no kin to reach.
    QTest::newRow("une personne sans parent")
        << u"16"_s << u"10"_s << QStringList{u"naissances: SEULE Zoé"_s};
}

void TestCliFamille::mois()
{
    QFETCH(QString, cle);
    QFETCH(QString, degres);
    QFETCH(QStringList, attendus);

    // Month 3 in JSON, so only the March anniversaries are expected.
    const AideCli::Resultat resultat = AideCli::lancer(
        {u"--mois"_s, u"3"_s, u"--format"_s, u"json"_s, u"--famille"_s, cle, u"--degres"_s, degres},
        m_registre, u"2009-02-09 10:00:00"_s);
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(resultat.statut, 0);
    const QJsonObject racine = QJsonDocument::fromJson(resultat.sortie).object();
    QStringList lus;
    // The three lists are joined in this fixed order, so the comparison checks both which list
    // each person falls in and the order within each list. A missing list reads as an empty array
    // and adds nothing.
    for (const QString& liste : {u"naissances"_s, u"mariages"_s, u"deces"_s})
        lus << personnesDe(racine.value(liste).toArray(), liste);
    QCOMPARE(lus, attendus);
}

// The next days and the text format: the same family, by date.
void TestCliFamille::prochains()
{
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--prochains"_s, u"30"_s, u"--famille"_s, u"14"_s, u"--degres"_s, u"1"_s},
                        m_registre, u"2009-02-28 10:00:00"_s);
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(resultat.statut, 0);
    const QString texte = QString::fromUtf8(resultat.sortie);
    // Emma, her son Hugo and her parents' marriage; not her grandfather.
    QVERIFY2(texte.contains(u"03/03/2009  Naissance  MARTIN Emma"_s), qPrintable(texte));
    QVERIFY2(texte.contains(u"04/03/2009  Naissance  LEROY Hugo"_s), qPrintable(texte));
    QVERIFY2(texte.contains(u"12/03/2009  Mariage    MARTIN Victor et PETIT Irène"_s),
             qPrintable(texte));
    // Each March date adds one match, so exactly three means no other kin, such as the
    // grandfather, is listed.
    QCOMPARE(texte.count(u"/03/2009"_s), 3);
}

void TestCliFamille::cleInconnue()
{
    const AideCli::Resultat resultat = AideCli::lancer(
        {u"--famille"_s, u"18"_s, u"--degres"_s, u"2"_s}, m_registre, u"2009-02-09 10:00:00"_s);
    // An unknown key gives status 2, no output and a message naming the key and folder 1.
    QCOMPARE(resultat.statut, 2);
    QCOMPARE(resultat.sortie, QByteArray());
    QCOMPARE(resultat.erreurs, u"--famille : aucune personne de clé 18 dans le dossier 1.\n"
                               u"Voir calendrino-cli --aide.\n"_s);
}

// Builds main around a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliFamille)
#include "tst_clifamille.moc"

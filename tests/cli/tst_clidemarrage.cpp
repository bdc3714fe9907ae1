#include "cli/Commande.h"
#include "tests/cli/AideCli.h"
#include "tests/cli/EnvironnementDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// "NOM Prénom" of each entry of a list of a one-month JSON export.
QStringList noms(const QByteArray& json, const QString& liste)
{
    QStringList lus;
    for (const QJsonValue& entree : AideCli::listeJson(json, liste))
        lus << entree.toObject().value(u"titre"_s).toString();
    return lus;
}

} // namespace

// The start-up sequence of calendrino-cli, run in the test process with the
// clock of 9 February 2009: the wait-and-retry loop and its waits, the host
// fallback and what it stores, the repair of the settings, and the command
// line in place of the stored settings.
class TestCliDemarrage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connexion_data();
    void connexion();
    void reparationDesReglages();
    void compteNeufEnLectureSeule();
    void surcharges_data();
    void surcharges();

private:
    int executer(EnvironnementDeTest& environnement, const QStringList& arguments);

    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_absente;
    QString m_registre;
};

void TestCliDemarrage::initTestCase()
{
    QCOMPARE(QDate::currentDate(), QDate(2009, 2, 9));
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    m_absente = m_dossier.filePath(u"absente.fdb"_s);
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
}

int TestCliDemarrage::executer(EnvironnementDeTest& environnement, const QStringList& arguments)
{
    return executerCommande(QStringList{u"calendrino-cli"_s} + arguments,
                            environnement.environnement);
}

void TestCliDemarrage::connexion_data()
{
    QTest::addColumn<bool>("baseStockeeValide");
    QTest::addColumn<bool>("hote");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("attentes");
    QTest::addColumn<int>("statut");
    // Whether the run went on with the host's path and key (for that run only).
    QTest::addColumn<bool>("repli");

    const QList<int> aucune;
    QTest::newRow("une tentative, rien d'écrit")
        << true << false << QStringList{} << aucune << 0 << false;
    QTest::newRow("attendre 60, connectée du premier coup")
        << true << false << QStringList{u"--attendre"_s, u"60"_s} << aucune << 0 << false;
    QTest::newRow("attendre 4 : une tentative sans attente")
        << false << true << QStringList{u"--attendre"_s, u"4"_s} << aucune << 0 << true;
    QTest::newRow("attendre 7 : une attente, puis l'hôte")
        << false << true << QStringList{u"--attendre"_s, u"7"_s} << QList<int>{5000} << 0 << true;
    QTest::newRow("attendre 12 : deux attentes, puis l'hôte absent")
        << false << false << QStringList{u"--attendre"_s, u"12"_s} << QList<int>{5000, 5000} << 1
        << true;
    // Two attempts and the wait between them: nothing is tried after the
    // second, so no wait follows it.
    QTest::newRow("--base : seule elle est essayée")
        << true << true << QStringList{u"--base"_s, m_absente, u"--attendre"_s, u"10"_s}
        << QList<int>{5000} << 1 << false;
}

void TestCliDemarrage::connexion()
{
    QFETCH(bool, baseStockeeValide);
    QFETCH(bool, hote);
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, attentes);
    QFETCH(int, statut);
    QFETCH(bool, repli);

    ReglagesDeTest reglages;
    reglages.nomBase = baseStockeeValide ? m_famille : m_absente;
    reglages.numDossier = u"12"_s;
    reglages.naissanceTous = u"1"_s;
    reglages.decesDepuis = u"5"_s;
    if (hote) {
        reglages.cheminHote = m_famille;
        reglages.dossierHote = u"1"_s;
    }
    const QByteArray avant = texteRegistre(reglages);
    QVERIFY(ecrireFichier(m_registre, avant));

    EnvironnementDeTest environnement(m_registre);
    QCOMPARE(executer(environnement, arguments + QStringList{u"--format"_s, u"json"_s}), statut);
    QCOMPARE(environnement.attentes, attentes);

    // calendrino-cli never writes the settings, whatever the outcome.
    QCOMPARE(contenuFichier(m_registre), avant);
    if (statut == 0) {
        QCOMPARE(environnement.erreurs, QStringList());
        const QJsonObject releve = QJsonDocument::fromJson(environnement.sortie).object();
        // The host's key after a fallback; the stored one (12: no entry) otherwise.
        QCOMPARE(releve.value(u"dossier"_s).toInt(), repli ? 1 : 12);
        // The run goes on with the selections it loaded.
        if (repli) {
            QVERIFY(noms(environnement.sortie, u"naissances"_s).contains(u"CHÂTEAU Ernest"_s));
            QCOMPARE(noms(environnement.sortie, u"deces"_s),
                     (QStringList{u"MARTIN Émile"_s, u"BLANC Paul"_s, u"GRIS Ève"_s}));
        }
    } else {
        QCOMPARE(environnement.sortie, QByteArray());
        QCOMPARE(environnement.erreurs.size(), 1);
        // The database the user asked for, not the fallback's.
        QVERIFY2(
            environnement.erreurs.first().startsWith(
                u"Erreur BASE : Impossible de se connecter cette base « %1 » : "_s.arg(m_absente)),
            qPrintable(environnement.erreurs.first()));
    }
}

// Numbers that need the repair: the run reads them as 0, and the file keeps
// what it held (the window makes the repair when it next loads them).
void TestCliDemarrage::reparationDesReglages()
{
    ReglagesDeTest reglages;
    reglages.nomBase = m_famille;
    reglages.naissanceTous = u"1"_s;
    reglages.mariagesTous = u"x"_s;
    reglages.decesDepuis = u"5"_s;
    const QByteArray avant = texteRegistre(reglages);
    QVERIFY(ecrireFichier(m_registre, avant));

    EnvironnementDeTest environnement(m_registre);
    QCOMPARE(executer(environnement, {u"--format"_s, u"json"_s}), 0);
    QCOMPARE(contenuFichier(m_registre), avant);
    // All three numbers load as 0: the living only, every death.
    QCOMPARE(noms(environnement.sortie, u"naissances"_s),
             (QStringList{u"LEFÈVRE Hélène"_s, u"MARTIN Jean"_s, u"GARÇON Zoé"_s, u" "_s,
                          u"GIRARD Anaïs"_s}));
    QCOMPARE(noms(environnement.sortie, u"deces"_s).size(), 6);
}

// A fresh account whose home cannot be written (a kiosk, a read-only mount),
// the database given on the command line: the run reads no settings it
// does not find and makes no file or folder there.
void TestCliDemarrage::compteNeufEnLectureSeule()
{
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QVERIFY(QFile::setPermissions(maison.path(), QFile::ReadOwner | QFile::ExeOwner));
    AideCli::Lancement lancement;
    lancement.ajuster = [&maison](QProcessEnvironment& environnement) {
        environnement.remove(u"CALENDRINO_REGISTRE"_s);
        environnement.remove(u"XDG_CONFIG_HOME"_s);
        environnement.insert(u"HOME"_s, maison.path());
    };
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--base"_s, m_famille, u"--format"_s, u"json"_s}, {},
                        u"2009-02-09 10:00:00"_s, lancement);
    QVERIFY(QFile::setPermissions(maison.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY2(resultat.statut == 0, qPrintable(resultat.erreurs));
    QCOMPARE(noms(resultat.sortie, u"naissances"_s).size(), 5);
    QCOMPARE(QDir(maison.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCliDemarrage::surcharges_data()
{
    QTest::addColumn<QString>("cleStockee");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("dossier");
    QTest::addColumn<QStringList>("naissances");
    QTest::addColumn<QStringList>("deces");

    const QStringList toutesLesNaissances{u"CHÂTEAU Ernest"_s,     u"LEFÈVRE Hélène"_s,
                                          u"MARTIN Jean"_s,        u"GARÇON Zoé"_s,
                                          u"FRANÇOIS Bénédicte"_s, u" "_s,
                                          u"GIRARD Anaïs"_s,       u"ROUX Marcel"_s};
    const QStringList tousLesDeces{u"MARTIN Émile"_s, u"VERT Henri"_s, u"NOIR Jacques"_s,
                                   u"BLANC Paul"_s,   u"GRIS Ève"_s,   u"BRUN Léon"_s};
    QTest::newRow("réglages") << u"1"_s << QStringList{} << 1 << toutesLesNaissances
                              << tousLesDeces;
    QTest::newRow("naissances des vivants")
        << u"1"_s << QStringList{u"--naissances"_s, u"vivants"_s} << 1
        << QStringList{u"LEFÈVRE Hélène"_s, u"MARTIN Jean"_s, u"GARÇON Zoé"_s, u" "_s,
                       u"GIRARD Anaïs"_s}
        << tousLesDeces;
    QTest::newRow("décès depuis 10 ans")
        << u"1"_s << QStringList{u"--deces-depuis"_s, u"10"_s} << 1 << toutesLesNaissances
        << QStringList{u"MARTIN Émile"_s, u"NOIR Jacques"_s, u"BLANC Paul"_s, u"GRIS Ève"_s};
    QTest::newRow("décès depuis 1 an") << u"1"_s << QStringList{u"--deces-depuis"_s, u"1"_s} << 1
                                       << toutesLesNaissances << QStringList{u"MARTIN Émile"_s};
    QTest::newRow("dossier 2") << u"1"_s << QStringList{u"--dossier"_s, u"2"_s} << 2
                               << QStringList{u"DUPONT Pierre"_s} << QStringList{};
    QTest::newRow("dossier 123 au lieu d'une clé illisible")
        << u"abc"_s << QStringList{u"--dossier"_s, u"123"_s} << 123
        << QStringList{u"HÉBERT Maëlle"_s} << QStringList{};
    QTest::newRow("clé illisible : dossier 1")
        << u"abc"_s << QStringList{} << 1 << toutesLesNaissances << tousLesDeces;
    QTest::newRow("mai") << u"1"_s << QStringList{u"--mois"_s, u"5"_s} << 1
                         << QStringList{u"MARTIN Émile"_s} << QStringList{};
}

void TestCliDemarrage::surcharges()
{
    QFETCH(QString, cleStockee);
    QFETCH(QStringList, arguments);
    QFETCH(int, dossier);
    QFETCH(QStringList, naissances);
    QFETCH(QStringList, deces);

    ReglagesDeTest reglages;
    reglages.nomBase = m_famille;
    reglages.numDossier = cleStockee;
    const QByteArray avant = texteRegistre(reglages);
    QVERIFY(ecrireFichier(m_registre, avant));

    EnvironnementDeTest environnement(m_registre);
    QCOMPARE(executer(environnement, arguments + QStringList{u"--format"_s, u"json"_s}), 0);
    QCOMPARE(environnement.erreurs, QStringList());
    const QJsonObject releve = QJsonDocument::fromJson(environnement.sortie).object();
    QCOMPARE(releve.value(u"dossier"_s).toInt(), dossier);
    QCOMPARE(noms(environnement.sortie, u"naissances"_s), naissances);
    QCOMPARE(noms(environnement.sortie, u"deces"_s), deces);
    QCOMPARE(contenuFichier(m_registre), avant);
}

QTEST_GUILESS_MAIN(TestCliDemarrage)
#include "tst_clidemarrage.moc"

/*
 * Runs SessionAnniversaires::demarrer against a settings file written by the test and real
 * database files, recording each wait the session asks for through the Attente callback. The
 * callback counts the waits: at one chosen count it copies the family database into the missing
 * path, and at another it returns false to stop the start-up. Each row then checks the outcome,
 * the number of attempts, the exact list of waits, whether fallback keys were read and which
 * database path ends up stored in the settings. A last slot feeds in a settings file that cannot
 * be parsed.
 */
#include "core/SessionAnniversaires.h"
#include "settings/ParametresRegistre.h"
#include "settings/RegistreFichier.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/FichiersDeTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

using Issue = ResultatDemarrage::Issue;

// The start-up of the session itself, as both fronts run it: the settings
// file of the test's own, a real database, and the waits recorded. Each row
// gives the waits after which the database file appears or a stop comes.
class TestSessionAnniversaires : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demarrage_data();
    void demarrage();
    void reglagesIllisibles();

private:
    // Lives for the whole test case, so the two databases are built once in initTestCase and
    // shared by every row.
    QTemporaryDir m_dossier;
    QString m_famille;
    // Built from famille.sql plus sans_procedure.sql; the row that uses it expects the lists not
    // to open.
    QString m_sansProcedure;
};

void TestSessionAnniversaires::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    m_sansProcedure = m_dossier.filePath(u"sans-procedure.fdb"_s);
    CREER_BASE(m_sansProcedure, {u"famille.sql"_s, u"sans_procedure.sql"_s});
}

void TestSessionAnniversaires::demarrage_data()
{
    QTest::addColumn<QString>("base"); // "famille", "absente", "sans-procedure"
    QTest::addColumn<bool>("hote");    // the host's keys name the family database
    QTest::addColumn<int>("repli");    // PolitiqueRepli
    QTest::addColumn<int>("delai");    // seconds of retries
    QTest::addColumn<int>("apparait"); // the wait during which the base appears; 0 never
    QTest::addColumn<int>("arret");    // the wait that a stop ends; 0 never
    QTest::addColumn<int>("issue");
    QTest::addColumn<int>("tentatives");
    QTest::addColumn<QList<int>>("attentes"); // the waits, 0 for a look at the stop alone
    QTest::addColumn<bool>("repliLu");        // the host's keys read by a fallback
    QTest::addColumn<bool>("hoteEnregistre"); // the host's path stored as the program's own

    const int aucun = int(PolitiqueRepli::Aucun);
    const int enregistre = int(PolitiqueRepli::Enregistre);
    const int execution = int(PolitiqueRepli::PourCetteExecution);
    QTest::newRow("ouverte du premier coup")
        << u"famille"_s << false << enregistre << 60 << 0 << 0 << int(Issue::Ouverte) << 1
        << QList<int>() << false << false;
    // With apparait at 2, the first wait records 5000 and the second brings the count to 2 and
    // copies the file, so the third attempt opens it: three attempts, two waits.
    QTest::newRow("ouverte à la troisième tentative")
        << u"absente"_s << false << enregistre << 60 << 2 << 0 << int(Issue::Ouverte) << 3
        << QList<int>{5000, 5000} << false << false;
    // With no fallback and a 10-second delay, there are two attempts, one 5000 ms wait between
    // them, and no wait after the second.
    QTest::newRow("seule la base donnée, sans attente après la dernière tentative")
        << u"absente"_s << true << aucun << 10 << 0 << 0 << int(Issue::BaseFermee) << 2
        << QList<int>{5000} << false << false;
    // The same delay with a recorded fallback adds a second wait before the fallback; the host's
    // path then opens and is stored as the database name.
    QTest::newRow("repli sur l'hôte après une dernière attente")
        << u"absente"_s << true << enregistre << 10 << 0 << 0 << int(Issue::Ouverte) << 2
        << QList<int>{5000, 5000} << true << true;
    // With no delay there is one attempt, and the only wait is 0 ms; the host opens for this run,
    // but the stored path stays the missing one.
    QTest::newRow("repli pour cette exécution, sans attente : l'arrêt regardé seulement")
        << u"absente"_s << true << execution << 0 << 0 << 0 << int(Issue::Ouverte) << 1
        << QList<int>{0} << true << false;
    // A fallback is tried, so the host keys are read, but the settings name no host path and the
    // database stays closed.
    QTest::newRow("repli sans hôte")
        << u"absente"_s << false << enregistre << 0 << 0 << 0 << int(Issue::BaseFermee) << 1
        << QList<int>{0} << true << false;
    // With arret at 1, the first wait returns false and ends the start-up after one attempt.
    QTest::newRow("arrêt pendant une attente entre deux tentatives")
        << u"absente"_s << true << enregistre << 30 << 0 << 1 << int(Issue::Interrompue) << 1
        << QList<int>{5000} << false << false;
    QTest::newRow("arrêt dans l'attente qui précède le repli")
        << u"absente"_s << true << enregistre << 10 << 0 << 2 << int(Issue::Interrompue) << 2
        << QList<int>{5000, 5000} << false << false;
    QTest::newRow("arrêt avant le repli, sans attente")
        << u"absente"_s << true << enregistre << 0 << 0 << 1 << int(Issue::Interrompue) << 1
        << QList<int>{0} << false << false;
    QTest::newRow("listes non ouvertes")
        << u"sans-procedure"_s << false << enregistre << 0 << 0 << 0 << int(Issue::ListesFermees)
        << 1 << QList<int>() << false << false;
}

void TestSessionAnniversaires::demarrage()
{
    QFETCH(QString, base);
    QFETCH(bool, hote);
    QFETCH(int, repli);
    QFETCH(int, delai);
    QFETCH(int, apparait);
    QFETCH(int, arret);
    QFETCH(int, issue);
    QFETCH(int, tentatives);
    QFETCH(QList<int>, attentes);
    QFETCH(bool, repliLu);
    QFETCH(bool, hoteEnregistre);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString absente = dossier.filePath(u"absente.fdb"_s);
    // "absente" names a file in this row's own directory, which only the callback can create, so
    // each row starts without it.
    const QString chemin = base == u"famille"          ? m_famille
                           : base == u"sans-procedure" ? m_sansProcedure
                                                       : absente;
    ReglagesDeTest reglages;
    reglages.nomBase = chemin;
    if (hote) {
        reglages.cheminHote = m_famille;
        // The host keys point at the family database, so a fallback from the missing file has a
        // database to open.
        reglages.dossierHote = u"1"_s;
    }
    const QString fichier = dossier.filePath(u"registre.reg"_s);
    QVERIFY(ecrireFichier(fichier, texteRegistre(reglages)));
    RegistreFichier registre(fichier.toStdString());

    QList<int> vues;
    const Attente attendre = [&](int millisecondes) {
        vues << millisecondes;
        // vues.size() is at least 1 here, so an apparait or arret of 0 never matches: the file
        // never appears and no stop comes.
        if (vues.size() == apparait)
            QFile::copy(m_famille, absente);
        return vues.size() != arret;
    };

    DemandeDemarrage demande;
    demande.aujourdhui = QDate(2009, 2, 9);
    demande.mois = 2;
    demande.delaiAttente = delai;
    demande.repli = PolitiqueRepli(repli);
    SessionAnniversaires session;
    const ResultatDemarrage resultat = session.demarrer(demande, registre, attendre);

    QCOMPARE(int(resultat.issue), issue);
    QCOMPARE(resultat.tentatives, tentatives);
    QCOMPARE(vues, attentes);
    // The settings parse in every row, so the values read are always present.
    QVERIFY(resultat.lus.has_value());
    QCOMPARE(resultat.repli.has_value(), repliLu);
    const Parametres stockes = ParametresRegistre(registre).LireParametres();
    // Only a fallback that records the host stores the host's path; otherwise the path from the
    // settings file is left as it was.
    QCOMPARE(QString::fromStdString(stockes.NomBase), hoteEnregistre ? m_famille : chemin);
    if (issue == int(Issue::Ouverte)) {
        QVERIFY(session.connexion().estConnectee());
        QVERIFY(session.naissances().estOuverte());
        QCOMPARE(resultat.dossier, 1);
    } else {
        QVERIFY(!session.naissances().estOuverte());
    }
    if (issue == int(Issue::BaseFermee))
        QCOMPARE(resultat.echecs.constFirst().base, chemin);
    if (issue == int(Issue::ListesFermees))
        QVERIFY2(!resultat.erreurListes.isEmpty(), "sans la raison");
}

// A settings file that does not parse: the result says so with its text,
// nothing is thrown, and nothing is written over it.
void TestSessionAnniversaires::reglagesIllisibles()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(u"registre.reg"_s);
    const QByteArray illisible = "ceci n'est pas un registre\n";
    QVERIFY(ecrireFichier(fichier, illisible));
    RegistreFichier registre(fichier.toStdString());
    SessionAnniversaires session;
    DemandeDemarrage demande;
    demande.aujourdhui = QDate(2009, 2, 9);
    demande.mois = 2;
    const ResultatDemarrage resultat =
        session.demarrer(demande, registre, [](int) { return true; });
    QCOMPARE(resultat.issue, Issue::ReglagesEnEchec);
    QVERIFY(!resultat.lus.has_value());
    QVERIFY2(resultat.erreurReglages.contains(u"registre.reg"_s),
             qPrintable(resultat.erreurReglages));
    // The unparsable text must still be the file's whole content afterwards.
    QCOMPARE(contenuFichier(fichier), illisible);
}

QTEST_GUILESS_MAIN(TestSessionAnniversaires)
#include "tst_sessionanniversaires.moc"

/*
 * Checks that SIGTERM stops the window or calendrino-cli promptly when its database is on a
 * Firebird server, in four data rows. initTestCase builds two databases, the second with an extra
 * script, and starts the server once for all rows. Each row writes its own settings file, stops
 * the server for the waiting phase, launches the program and brings it into its phase. It then
 * sends SIGTERM and restarts the server before checking the exit status and that the settings file
 * is unchanged.
 */
#include "tests/processus/Lanceur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Programme.h"
#include "tests/support/ServeurFirebird.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

// SIGTERM ends the window and calendrino-cli promptly with a database on a
// Firebird server too: while they wait for a server that is down, while a
// statement runs on it, and (the window) once connected.
class TestArretsServeur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sigtermSurLeServeur_data();
    void sigtermSurLeServeur();

private:
    QTemporaryDir m_dossier;
    // The server-side names of the two databases, set once in initTestCase and shared by every
    // row.
    QString m_famille;
    QString m_lente;
    ServeurFirebird m_serveur;
};

void TestArretsServeur::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    const QString famille = m_dossier.filePath(u"famille.fdb"_s);
    const QString lente = m_dossier.filePath(u"lente.fdb"_s);
    CREER_BASE(famille, {u"famille.sql"_s});
    CREER_BASE(lente, {u"famille.sql"_s, u"lente.sql"_s});
    VERIFIER_SERVEUR(m_serveur.preparer());
    VERIFIER_SERVEUR(m_serveur.demarrer());
    m_famille = m_serveur.nomBase(famille);
    m_lente = m_serveur.nomBase(lente);
}

void TestArretsServeur::sigtermSurLeServeur_data()
{
    QTest::addColumn<bool>("fenetre");
    QTest::addColumn<QString>("phase"); // "repos", "attente" or "requete"

    QTest::newRow("fenêtre au repos") << true << u"repos"_s;
    QTest::newRow("fenêtre en attente du serveur") << true << u"attente"_s;
    QTest::newRow("calendrino-cli en attente du serveur") << false << u"attente"_s;
    QTest::newRow("calendrino-cli dans une requête") << false << u"requete"_s;
}

void TestArretsServeur::sigtermSurLeServeur()
{
    QFETCH(bool, fenetre);
    QFETCH(QString, phase);

    // Only the statement phase uses the database built with the extra script; the other phases use
    // the plain one.
    const QString base = phase == u"requete" ? m_lente : m_famille;
    const QString registre =
        m_dossier.filePath(u"registre-%1.reg"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY(ecrireFichier(registre, reglagesSur(base)));
    const QByteArray avant = contenuFichier(registre);
    const Lanceur lanceur(registre);
    // The server is down before the launch, so the program starts in its wait for the server; only
    // this phase hands the launcher a value, 30.
    if (phase == u"attente")
        VERIFIER_SERVEUR(m_serveur.arreter());

    QProcess programme;
    lanceur.programme(programme, fenetre,
                      phase == u"attente" ? std::optional<int>(30) : std::nullopt);
    QVERIFY2(programme.waitForStarted(), qPrintable(programme.errorString()));
    const std::optional<QString> horsPhase = entrerDansLaPhase(phase, base);
    QVERIFY2(!horsPhase, qPrintable(horsPhase.value_or(QString())));
    QCOMPARE(programme.state(), QProcess::Running);

    const FinDeProgramme fin = arreterParSignal(programme, SIGTERM, kFinAuPlusTard);
    // Restarted before any check, so a failing row does not leave the server down for the next
    // row.
    VERIFIER_SERVEUR(m_serveur.demarrer());
    qInfo("%s : fin en %lld ms", QTest::currentDataTag(), fin.millisecondes);
    QVERIFY2(fin.termine, qPrintable(fin.sortie));
    QVERIFY2(!fin.tueParSignal, qPrintable(fin.sortie));
    // The window exits with 0; calendrino-cli exits with 128 + SIGTERM, for example 128 + 15 = 143
    // on Linux.
    QCOMPARE(fin.statut, fenetre ? 0 : 128 + SIGTERM);
    QCOMPARE(contenuFichier(registre), avant);
    const std::optional<QString> liberee = attendreAttachements(base, 0, 5000);
    QVERIFY2(!liberee, qPrintable(liberee.value_or(QString())));
}

QTEST_GUILESS_MAIN(TestArretsServeur)
#include "tst_arretsserveur.moc"

#include "db/ArretFirebird.h"
#include "db/Connexion.h"
#include "db/ErreurBase.h"
#include "db/ListeAnniversaires.h"
#include "db/RequetesAnniversaires.h"
#include "plateforme/Arret.h"
#include "tests/support/BaseDeTest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <ibase.h>

#include <csignal>
#include <thread>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

// What a stop does to the database side: a signal that the Firebird client
// catches itself becomes the program's stop, the engine left up; and a stop
// cancels the statement a connection is running, from another thread.
class TestArretFirebird : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void requeteInterrompue();
    void signalPrisParLeClient();

private:
    QTemporaryDir m_dossier;
    QString m_lente;
};

void TestArretFirebird::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_lente = m_dossier.filePath(u"lente.fdb"_s);
    CREER_BASE(m_lente, {u"famille.sql"_s, u"lente.sql"_s});
}

// The births of February call the slow procedure for each row: minutes of
// work, which the cancellation cuts short (else the test runs out of time).
void TestArretFirebird::requeteInterrompue()
{
    Connexion connexion;
    connexion.definirNomBase(m_lente);
    connexion.connecter();
    ListeAnniversaires naissances(connexion);
    naissances.definirRequete(requeteNaissances(1));
    naissances.lier(0, 2);
    naissances.lier(1, 1);

    // Joined however the checks below end.
    std::jthread interruption([] {
        QThread::msleep(500);
        interrompreRequetes();
    });
    QElapsedTimer chrono;
    chrono.start();
    QVERIFY_THROWS_EXCEPTION(ErreurBase, naissances.ouvrir());
    // Cut short, not run to its end minutes later.
    QVERIFY2(chrono.elapsed() < 60000, qPrintable(QString::number(chrono.elapsed())));
    interruption.join();

    // The connection is still sound, and ends as usual.
    naissances.definirRequete(u"select 1 as JOUR from rdb$database where ? > 0 and ? > 0"_s);
    naissances.ouvrir();
    QCOMPARE(naissances.rowCount(), 1);
    connexion.deconnecter();
    QVERIFY(!connexion.estConnectee());
}

// What the client does when one of its own signal handlers runs: it asks
// for the engine's shutdown, which is refused and turned into the stop.
void TestArretFirebird::signalPrisParLeClient()
{
    suivreArretsFirebird();
    QCOMPARE(arretDemande(), 0);
    QVERIFY(fb_shutdown(0, fb_shutrsn_signal) != 0);
    QCOMPARE(arretDemande(), SIGTERM);

    // The engine is still there.
    Connexion connexion;
    connexion.definirNomBase(m_lente);
    connexion.connecter();
    QVERIFY(connexion.estConnectee());
}

QTEST_GUILESS_MAIN(TestArretFirebird)
#include "tst_arretfirebird.moc"

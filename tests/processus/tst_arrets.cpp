#include "tests/processus/Lanceur.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Programme.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

// SIGTERM, SIGINT and SIGHUP end the window and calendrino-cli in every
// phase, the lists closed and the database left: the window with the status
// of a closing (0), calendrino-cli with 128 and the signal's number; the
// settings file as it was.
class TestArrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void signalDansUnePhase_data();
    void signalDansUnePhase();

private:
    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_lente;
};

void TestArrets::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    m_lente = m_dossier.filePath(u"lente.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    CREER_BASE(m_lente, {u"famille.sql"_s, u"lente.sql"_s});
}

void TestArrets::signalDansUnePhase_data()
{
    QTest::addColumn<bool>("fenetre");
    // "repos", "attente", "requete", or "tube": --sortie into a named pipe
    // that nobody reads, where the opening waits and no stop interrupts it.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("signal");

    for (const auto& [nomSignal, signal] :
         {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGINT", SIGINT},
          std::pair{"SIGHUP", SIGHUP}}) {
        QTest::addRow("fenêtre au repos, %s", nomSignal) << true << u"repos"_s << signal;
        QTest::addRow("fenêtre en attente de la base, %s", nomSignal)
            << true << u"attente"_s << signal;
        QTest::addRow("fenêtre dans une requête, %s", nomSignal) << true << u"requete"_s << signal;
        QTest::addRow("calendrino-cli en attente de la base, %s", nomSignal)
            << false << u"attente"_s << signal;
        QTest::addRow("calendrino-cli dans une requête, %s", nomSignal)
            << false << u"requete"_s << signal;
        QTest::addRow("calendrino-cli devant un tube sans lecteur, %s", nomSignal)
            << false << u"tube"_s << signal;
    }
}

void TestArrets::signalDansUnePhase()
{
    QFETCH(bool, fenetre);
    QFETCH(QString, phase);
    QFETCH(int, signal);

    // Waiting: a database that is not there, no host keys, 30 s of retries.
    const QString base = phase == u"attente"   ? m_dossier.filePath(u"absente.fdb"_s)
                         : phase == u"requete" ? m_lente
                                               : m_famille;
    const QString registre =
        m_dossier.filePath(u"registre-%1.reg"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY(ecrireFichier(registre, reglagesSur(base)));
    const QByteArray avant = contenuFichier(registre);
    const Lanceur lanceur(registre);

    QProcess programme;
    const QString tube = m_dossier.filePath(u"tube-%1"_s.arg(signal));
    if (phase == u"tube") {
        QVERIFY(mkfifo(QFile::encodeName(tube).constData(), 0600) == 0);
        lanceur.cli(programme, {u"--sortie"_s, tube});
    } else {
        lanceur.programme(programme, fenetre,
                          phase == u"attente" ? std::optional<int>(30) : std::nullopt);
    }
    QVERIFY2(programme.waitForStarted(), qPrintable(programme.errorString()));
    const std::optional<QString> horsPhase = entrerDansLaPhase(phase, base);
    QVERIFY2(!horsPhase, qPrintable(horsPhase.value_or(QString())));
    QCOMPARE(programme.state(), QProcess::Running);

    const FinDeProgramme fin = arreterParSignal(programme, signal, kFinAuPlusTard);
    qInfo("%s : fin en %lld ms", QTest::currentDataTag(), fin.millisecondes);
    QVERIFY2(fin.termine, qPrintable(fin.sortie));
    QVERIFY2(!fin.tueParSignal, qPrintable(fin.sortie));
    QCOMPARE(fin.statut, fenetre ? 0 : 128 + signal);
    if (!fenetre)
        QVERIFY2(!fin.sortie.contains(u"Erreur"_s), qPrintable(fin.sortie));
    // Only a call that no stop interrupts needs the forced end; every other
    // phase ends by the orderly path, which the forced end cannot stand in for.
    QCOMPARE(fin.sortie.contains(u"arrêt forcé"_s), phase == u"tube");
    QCOMPARE(contenuFichier(registre), avant);
    // Nobody is left attached to the database.
    if (phase == u"repos" || phase == u"requete") {
        const std::optional<QString> liberee = attendreAttachements(base, 0, 1000);
        QVERIFY2(!liberee, qPrintable(liberee.value_or(QString())));
    }
}

QTEST_GUILESS_MAIN(TestArrets)
#include "tst_arrets.moc"

/*
 * Runs calendrino-cli under strace, following its child processes and recording only open and
 * openat calls into a trace file. It then counts the trace lines that name the settings file. Each
 * data row writes its own settings file in a fresh temporary folder, so the searched path belongs
 * to that run alone. The three rows reach the shared database in three ways: by the stored name,
 * through the host keys when the stored name is missing, and through --base with every month in
 * JSON. The test skips when strace is absent or cannot trace a process here.
 */
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Handed to AideCli::preparer as the run's time, the same for every row.
const QString kMaintenant = u"2009-02-09 10:00:00"_s;

} // namespace

// calendrino-cli reads the settings file once a run, whatever the start-up
// asks of it (six values, the host's keys on a fallback): counted on the
// system calls that open it, traced by strace.
class TestCliLectureRegistre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void uneLectureParExecution_data();
    void uneLectureParExecution();

private:
    QTemporaryDir m_dossier;
    // Left empty when strace is not on the path, which skips the whole test case.
    QString m_strace;
};

void TestCliLectureRegistre::initTestCase()
{
    m_strace = QStandardPaths::findExecutable(u"strace"_s);
    if (m_strace.isEmpty())
        QSKIP("strace absent (paquet Debian strace, installé par scripts/install.sh) : les "
              "ouvertures du fichier des réglages ne peuvent être comptées");
    QVERIFY(m_dossier.isValid());
    CREER_BASE(m_dossier.filePath(u"famille.fdb"_s), {u"famille.sql"_s});
}

void TestCliLectureRegistre::uneLectureParExecution_data()
{
    QTest::addColumn<QString>("nomBase"); // stored, relative to the test's folder
    QTest::addColumn<bool>("hote");       // Genovera's keys lead to the family
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("les réglages ouvrent la base") << u"famille.fdb"_s << false << QStringList();
    QTest::newRow("repli sur les clés de l'hôte") << u"absente.fdb"_s << true << QStringList();
    QTest::newRow("--base et les douze mois")
        << u"absente.fdb"_s << false
        << QStringList{u"--base"_s, m_dossier.filePath(u"famille.fdb"_s), u"--format"_s, u"json"_s,
                       u"--tous-les-mois"_s};
}

void TestCliLectureRegistre::uneLectureParExecution()
{
    QFETCH(QString, nomBase);
    QFETCH(bool, hote);
    QFETCH(QStringList, arguments);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString registre = dossier.filePath(u"registre.reg"_s);
    calendrino::ReglagesDeTest reglages;
    // absente.fdb is never created, so the fallback and --base rows cannot open the database
    // through the stored name.
    reglages.nomBase = m_dossier.filePath(nomBase);
    // The host keys point at the real database, which leaves them as the only working route in the
    // fallback row.
    if (hote) {
        reglages.cheminHote = m_dossier.filePath(u"famille.fdb"_s);
        reglages.dossierHote = u"1"_s;
    }
    QVERIFY(calendrino::ecrireFichier(registre, calendrino::texteRegistre(reglages)));
    const QString trace = dossier.filePath(u"trace.txt"_s);

    QProcess cli;
    // preparer sets up the CLI's program, arguments and environment. The arguments are then
    // rebuilt so that strace runs first, followed by the CLI's path, which is read from
    // cli.program() before setProgram() replaces it.
    AideCli::preparer(cli, arguments, registre, kMaintenant);
    // -f follows children, -qq silences strace's own notices so standard error holds only the
    // CLI's, -e limits the trace to the two open calls, and -o sends the trace to the file.
    cli.setArguments(QStringList{u"-f"_s, u"-qq"_s, u"-e"_s, u"trace=openat,open"_s, u"-o"_s, trace,
                                 cli.program()} +
                     arguments);
    cli.setProgram(m_strace);
    cli.start();
    // Waits up to 120 seconds, since tracing every open slows the run.
    QVERIFY(cli.waitForFinished(120000));
    const QString erreurs = QString::fromUtf8(cli.readAllStandardError());
    // A failing run whose errors mention ptrace means the tracer was refused, not that the CLI
    // failed, so the row is skipped.
    if (cli.exitCode() != 0 && erreurs.contains(u"ptrace"_s))
        QSKIP(qPrintable(u"strace ne peut suivre un processus ici : "_s + erreurs.trimmed()));
    QCOMPARE(erreurs, QString());
    QCOMPARE(cli.exitCode(), 0);
    // Output on standard output shows the run went through to printing, so the count covers a
    // complete run.
    QVERIFY(!cli.readAllStandardOutput().isEmpty());

    QFile journal(trace);
    QVERIFY(journal.open(QIODevice::ReadOnly));
    // The file itself: not its lock ("registre.reg.verrou").
    const QByteArray nom = '"' + QFile::encodeName(registre) + '"';
    QByteArrayList ouvertures;
    for (const QByteArray& ligne : journal.readAll().split('\n')) {
        if (ligne.contains(nom))
            ouvertures << ligne;
    }
    // No opening at all fails as surely as two or more; the failure message lists the matching
    // lines.
    QVERIFY2(ouvertures.size() == 1, ouvertures.join('\n').constData());
}

QTEST_GUILESS_MAIN(TestCliLectureRegistre)
#include "tst_clilectureregistre.moc"

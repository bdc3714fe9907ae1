#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kMaintenant = u"2009-02-09 10:00:00"_s;

// More than a pipe holds (64 KiB): six hundred births in March.
const QStringList kGrandExport{u"--dossier"_s, u"9"_s,        u"--mois"_s,
                               u"3"_s,         u"--format"_s, u"json"_s};

std::optional<struct stat> etat(const QString& chemin)
{
    struct stat lu = {};
    if (::stat(QFile::encodeName(chemin).constData(), &lu) != 0)
        return std::nullopt;
    return lu;
}

} // namespace

// --sortie to what is not a regular file: written straight into, never
// replaced by a file of the export (regular files are replaced at once:
// tst_clierreurs).
class TestCliSortie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tubeNomme();
    void peripherique_data();
    void peripherique();
    void sortieStandardVersUnTube_data();
    void sortieStandardVersUnTube();
    void sortieStandardVersUnFichier_data();
    void sortieStandardVersUnFichier();

private:
    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_nombreuses;
    QByteArray m_grandExport; // kGrandExport on standard output
    QByteArray m_exportFamille;
};

void TestCliSortie::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    CREER_BASE(m_dossier.filePath(u"famille.fdb"_s), {u"famille.sql"_s});
    CREER_BASE(m_dossier.filePath(u"nombreuses.fdb"_s), {u"nombreuses.sql"_s});
    for (const QString& base : {u"famille"_s, u"nombreuses"_s}) {
        calendrino::ReglagesDeTest reglages;
        reglages.nomBase = m_dossier.filePath(base + u".fdb"_s);
        QVERIFY(calendrino::ecrireFichier(m_dossier.filePath(base + u".reg"_s),
                                          calendrino::texteRegistre(reglages)));
    }
    m_famille = m_dossier.filePath(u"famille.reg"_s);
    m_nombreuses = m_dossier.filePath(u"nombreuses.reg"_s);

    const AideCli::Resultat grand = AideCli::lancer(kGrandExport, m_nombreuses, kMaintenant);
    QCOMPARE(grand.statut, 0);
    QVERIFY(grand.sortie.size() > 64 * 1024);
    m_grandExport = grand.sortie;
    const AideCli::Resultat famille = AideCli::lancer({}, m_famille, kMaintenant);
    QCOMPARE(famille.statut, 0);
    m_exportFamille = famille.sortie;
}

// A named pipe read while calendrino-cli writes into it: the reader gets the
// whole export, which the pipe could not hold at once, and the pipe stays.
void TestCliSortie::tubeNomme()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString tube = dossier.filePath(u"anniversaires"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    // Open without waiting for a writer: reads give nothing until one comes.
    const int fd = ::open(QFile::encodeName(tube).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto fermer = qScopeGuard([fd] { ::close(fd); });

    QProcess cli;
    AideCli::preparer(cli, kGrandExport + QStringList{u"--sortie"_s, tube}, m_nombreuses,
                      kMaintenant);
    cli.start();
    QVERIFY(cli.waitForStarted());
    QByteArray lus;
    bool fini = false;
    const QDeadlineTimer limite(120000);
    for (;;) {
        char tampon[4096];
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n > 0) {
            lus.append(tampon, n);
            continue;
        }
        QVERIFY2(n == 0 || errno == EAGAIN || errno == EINTR, strerror(errno));
        // Nothing to read now: once the writer has ended, all has been read.
        if (fini)
            break;
        fini = cli.waitForFinished(20);
        QVERIFY(!limite.hasExpired());
    }
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(lus, m_grandExport);

    const std::optional<struct stat> apres = etat(tube);
    QVERIFY(apres);
    QVERIFY(S_ISFIFO(apres->st_mode));
    QCOMPARE(QDir(dossier.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{u"anniversaires"_s});
}

// A device stays the device it was; what it cannot take is a failure to write.
void TestCliSortie::peripherique_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("erreurs");

    QTest::newRow("/dev/null") << u"/dev/null"_s << 0 << QString();
    QTest::newRow("/dev/full") << u"/dev/full"_s << 4
                               << u"Impossible d'écrire « /dev/full » : %1.\n"_s.arg(
                                      AideCli::raisonSysteme(ENOSPC));
}

void TestCliSortie::peripherique()
{
    QFETCH(QString, chemin);
    QFETCH(int, statut);
    QFETCH(QString, erreurs);

    const std::optional<struct stat> avant = etat(chemin);
    QVERIFY(avant);
    QVERIFY(S_ISCHR(avant->st_mode));
    const AideCli::Resultat resultat = AideCli::lancer(
        kGrandExport + QStringList{u"--sortie"_s, chemin}, m_nombreuses, kMaintenant);
    QCOMPARE(resultat.erreurs, erreurs);
    QCOMPARE(resultat.statut, statut);
    QCOMPARE(resultat.sortie, QByteArray());
    const std::optional<struct stat> apres = etat(chemin);
    QVERIFY(apres);
    QVERIFY(S_ISCHR(apres->st_mode));
    QCOMPARE(apres->st_rdev, avant->st_rdev);
    QCOMPARE(apres->st_ino, avant->st_ino);
}

// The names of the process's own standard output lead to a pipe here: the
// export goes into it, and no file is made in the folder where it runs.
void TestCliSortie::sortieStandardVersUnTube_data()
{
    QTest::addColumn<QString>("chemin");

    QTest::newRow("/dev/stdout") << u"/dev/stdout"_s;
    QTest::newRow("/dev/fd/1") << u"/dev/fd/1"_s;
    QTest::newRow("/proc/self/fd/1") << u"/proc/self/fd/1"_s;
}

void TestCliSortie::sortieStandardVersUnTube()
{
    QFETCH(QString, chemin);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    AideCli::Lancement lancement;
    lancement.dossierDeTravail = dossier.path();
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--sortie"_s, chemin}, m_famille, kMaintenant, lancement);
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(resultat.statut, 0);
    QCOMPARE(resultat.sortie, m_exportFamille);
    QCOMPARE(QDir(dossier.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList());
}

// Standard output sent to a regular file to be added to (>> in a shell): the
// export is added after what the file held, in the same file.
void TestCliSortie::sortieStandardVersUnFichier_data()
{
    QTest::addColumn<QString>("chemin");

    QTest::newRow("/dev/stdout") << u"/dev/stdout"_s;
    QTest::newRow("/proc/self/fd/1") << u"/proc/self/fd/1"_s;
}

void TestCliSortie::sortieStandardVersUnFichier()
{
    QFETCH(QString, chemin);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString journal = dossier.filePath(u"journal.txt"_s);
    QVERIFY(calendrino::ecrireFichier(journal, "déjà là\n"_ba));
    const std::optional<struct stat> avant = etat(journal);
    QVERIFY(avant);

    AideCli::Lancement lancement;
    lancement.sortieVers = journal;
    lancement.ajouterALaSortie = true;
    lancement.dossierDeTravail = dossier.path();
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--sortie"_s, chemin}, m_famille, kMaintenant, lancement);
    QCOMPARE(resultat.erreurs, QString());
    QCOMPARE(resultat.statut, 0);
    QCOMPARE(calendrino::contenuFichier(journal), "déjà là\n"_ba + m_exportFamille);
    const std::optional<struct stat> apres = etat(journal);
    QVERIFY(apres);
    QCOMPARE(apres->st_ino, avant->st_ino);
    QCOMPARE(QDir(dossier.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{u"journal.txt"_s});
}

QTEST_GUILESS_MAIN(TestCliSortie)
#include "tst_clisortie.moc"

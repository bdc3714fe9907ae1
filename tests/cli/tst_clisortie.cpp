#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <dirent.h>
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

// The names in `dossier` as the system's bytes, in order.
QList<QByteArray> nomsBruts(const QString& dossier)
{
    QList<QByteArray> noms;
    DIR* flux = ::opendir(QFile::encodeName(dossier).constData());
    if (!flux)
        return noms;
    while (const dirent* entree = ::readdir(flux)) {
        const QByteArray nom(entree->d_name);
        if (nom != "." && nom != "..")
            noms << nom;
    }
    ::closedir(flux);
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Fills the file system of `fichier` with it, up to the last block, then
// frees `place` bytes of it.
bool remplir(const QString& fichier, qint64 place)
{
    QFile bourrage(fichier);
    if (!bourrage.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bloc(4096, 'x');
    while (bourrage.write(bloc) == bloc.size() && bourrage.flush()) {
    }
    // What the last write could not place is dropped.
    bourrage.close();
    const qint64 taille = QFileInfo(fichier).size();
    return ::truncate(QFile::encodeName(fichier).constData(),
                      std::max<qint64>(0, taille - place)) == 0;
}

// A tmpfs of 64 KiB mounted on a folder for one test, unmounted when it goes.
class PetitDisque
{
public:
    PetitDisque()
    {
        if (!m_dossier.isValid()) {
            m_echec = u"dossier temporaire impossible"_s;
            return;
        }
        if (::geteuid() != 0) {
            m_echec = u"il faut être root pour monter un tmpfs"_s;
            return;
        }
        QProcess montage;
        montage.start(u"mount"_s,
                      {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, m_dossier.path()});
        if (!montage.waitForFinished() || montage.exitCode() != 0) {
            m_echec = u"montage d'un tmpfs refusé : "_s +
                      QString::fromLocal8Bit(montage.readAllStandardError()).trimmed();
            return;
        }
        m_monte = true;
    }
    PetitDisque(const PetitDisque&) = delete;
    PetitDisque& operator=(const PetitDisque&) = delete;
    ~PetitDisque()
    {
        if (m_monte)
            QProcess::execute(u"umount"_s, {m_dossier.path()});
    }

    // Why there is none; empty when mounted.
    QString echec() const { return m_echec; }
    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    QString dossier() const { return m_dossier.path(); }

private:
    QTemporaryDir m_dossier;
    bool m_monte = false;
    QString m_echec;
};

} // namespace

// --sortie to what is not a regular file: written straight into, never
// replaced by a file of the export (regular files are replaced at once:
// tst_clierreurs). A regular file is never lost: a disk that fills up leaves
// the old one as it was, and the database or the settings file are refused.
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
    void disquePlein_data();
    void disquePlein();
    void tueEnPleinExport();
    void fichierProtege_data();
    void fichierProtege();
    void nomQuiNEstPasDeLUtf8();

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

void TestCliSortie::disquePlein_data()
{
    QTest::addColumn<qint64>("place"); // left free on the disk before the run

    QTest::newRow("disque déjà plein") << qint64(0);
    // The first write is cut short, the next one fails.
    QTest::newRow("place pour une partie de l'export") << qint64(8192);
}

// A full disk: the export cannot be written whole, the old file stays byte
// for byte, nothing else is left on the disk, and the message gives the
// system's reason in the program's language.
void TestCliSortie::disquePlein()
{
    QFETCH(qint64, place);

    PetitDisque disque;
    if (!disque.echec().isEmpty())
        QSKIP(qPrintable(u"pas de petit disque pour ce test : "_s + disque.echec()));
    const QString fichier = disque.chemin(u"bon.json"_s);
    const QByteArray ancien = m_exportFamille.left(4000);
    QVERIFY(calendrino::ecrireFichier(fichier, ancien));
    QVERIFY(remplir(disque.chemin(u"bourrage"_s), place));
    const QList<QByteArray> avant = nomsBruts(disque.dossier());

    const AideCli::Resultat resultat = AideCli::lancer(
        kGrandExport + QStringList{u"--sortie"_s, fichier}, m_nombreuses, kMaintenant);
    QCOMPARE(resultat.erreurs,
             u"Impossible d'écrire « %1 » : %2.\n"_s.arg(fichier, AideCli::raisonSysteme(ENOSPC)));
    QCOMPARE(resultat.statut, 4);
    QCOMPARE(resultat.sortie, QByteArray());
    QCOMPARE(calendrino::contenuFichier(fichier), ancien);
    QCOMPARE(nomsBruts(disque.dossier()), avant);
}

// calendrino-cli killed (kill -9) at a random moment of an export: the file
// holds the old export or the whole new one, and nothing else is left in
// its folder. The moments spread over twice the time a whole run takes here.
void TestCliSortie::tueEnPleinExport()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(u"export.json"_s);
    const QStringList arguments = kGrandExport + QStringList{u"--sortie"_s, fichier};
    QElapsedTimer chrono;
    chrono.start();
    QCOMPARE(AideCli::lancer(arguments, m_nombreuses, kMaintenant).statut, 0);
    const qint64 duree = std::max<qint64>(chrono.elapsed(), 1);
    QCOMPARE(calendrino::contenuFichier(fichier), m_grandExport);

    const QByteArray ancien = "ancien export"_ba;
    int tues = 0;
    for (int manche = 0; manche < 20; ++manche) {
        QVERIFY(calendrino::ecrireFichier(fichier, ancien));
        QProcess cli;
        AideCli::preparer(cli, arguments, m_nombreuses, kMaintenant);
        cli.start();
        QVERIFY(cli.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(duree * 2));
        // The state is updated by a wait: one that does not block.
        if (!cli.waitForFinished(0)) {
            cli.kill();
            ++tues;
            QVERIFY(cli.waitForFinished(120000));
        }
        const QByteArray contenu = calendrino::contenuFichier(fichier);
        QVERIFY2(contenu == ancien || contenu == m_grandExport,
                 qPrintable(u"manche %1 : %2 octets"_s.arg(manche).arg(contenu.size())));
        QCOMPARE(nomsBruts(dossier.path()), QList<QByteArray>{"export.json"_ba});
    }
    qInfo("%d exports tués sur 20 (un export entier : %lld ms)", tues, duree);
}

void TestCliSortie::fichierProtege_data()
{
    QTest::addColumn<bool>("avecBase");   // --base names the database
    QTest::addColumn<QString>("cible");   // "base" or "reglages"
    QTest::addColumn<bool>("parUnLien");  // --sortie names a link to it
    QTest::addColumn<QString>("message"); // in parentheses

    const QString base = u"c'est la base de données lue, que l'export remplacerait"_s;
    const QString reglages = u"c'est le fichier des réglages, que l'export remplacerait"_s;
    QTest::newRow("la base de --base") << true << u"base"_s << false << base;
    QTest::newRow("la base des réglages") << false << u"base"_s << false << base;
    QTest::newRow("un lien vers la base de --base") << true << u"base"_s << true << base;
    QTest::newRow("un lien vers la base des réglages") << false << u"base"_s << true << base;
    QTest::newRow("le fichier des réglages") << false << u"reglages"_s << false << reglages;
    QTest::newRow("un lien vers le fichier des réglages")
        << true << u"reglages"_s << true << reglages;
}

// An export never replaces the database it reads nor the settings file,
// whatever name leads to them: refused as a bad --sortie, both untouched.
void TestCliSortie::fichierProtege()
{
    QFETCH(bool, avecBase);
    QFETCH(QString, cible);
    QFETCH(bool, parUnLien);
    QFETCH(QString, message);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString base = dossier.filePath(u"famille.fdb"_s);
    QVERIFY(QFile::copy(m_dossier.filePath(u"famille.fdb"_s), base));
    const QString registre = dossier.filePath(u"registre.reg"_s);
    calendrino::ReglagesDeTest reglages;
    reglages.nomBase = base;
    QVERIFY(calendrino::ecrireFichier(registre, calendrino::texteRegistre(reglages)));
    const QString protege = cible == u"base"_s ? base : registre;
    QString sortie = protege;
    if (parUnLien) {
        sortie = dossier.filePath(u"lien"_s);
        QVERIFY(QFile::link(u"./"_s + QFileInfo(protege).fileName(), sortie));
    }
    const QByteArray avant = calendrino::contenuFichier(protege);
    const std::optional<struct stat> etatAvant = etat(protege);
    QVERIFY(etatAvant);

    QStringList arguments{u"--format"_s, u"csv"_s, u"--sortie"_s, sortie};
    if (avecBase)
        arguments << u"--base"_s << base;
    const AideCli::Resultat resultat = AideCli::lancer(arguments, registre, kMaintenant);
    QCOMPARE(resultat.erreurs,
             u"Valeur incorrecte pour --sortie : « %1 » (%2).\nVoir calendrino-cli --aide.\n"_s.arg(
                 sortie, message));
    QCOMPARE(resultat.statut, 2);
    QCOMPARE(resultat.sortie, QByteArray());
    const std::optional<struct stat> etatApres = etat(protege);
    QVERIFY(etatApres);
    QCOMPARE(etatApres->st_ino, etatAvant->st_ino);
    if (cible == u"reglages"_s) {
        QCOMPARE(calendrino::contenuFichier(protege), avant);
        return;
    }
    // The engine itself updates the database's header when it opens it: the
    // database is whole when it still gives the family's lists.
    QCOMPARE(etatApres->st_size, etatAvant->st_size);
    const AideCli::Resultat ensuite = AideCli::lancer({u"--base"_s, base}, registre, kMaintenant);
    QCOMPARE(ensuite.erreurs, QString());
    QCOMPARE(ensuite.statut, 0);
    QCOMPARE(ensuite.sortie, m_exportFamille);
}

// A file name in another encoding than UTF-8 (Latin-1 "été.txt") is written
// under that very name.
void TestCliSortie::nomQuiNEstPasDeLUtf8()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QByteArray nom("\xE9t\xE9.txt");
    const QByteArray chemin = QFile::encodeName(dossier.path()) + '/' + nom;
    // QTemporaryDir cannot name it to remove it.
    const auto effacer = qScopeGuard([&chemin] { ::unlink(chemin.constData()); });
    QProcess cli;
    AideCli::Lancement lancement;
    lancement.dossierDeTravail = dossier.path();
    AideCli::preparer(cli, {}, m_famille, kMaintenant, lancement);
    // QProcess hands its arguments over as UTF-8: a shell makes the bytes.
    cli.setArguments(
        {u"-c"_s, u"exec \"$0\" --sortie \"$(printf '\\351t\\351.txt')\""_s, cli.program()});
    cli.setProgram(u"/bin/sh"_s);
    cli.start();
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), QString());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(nomsBruts(dossier.path()), QList<QByteArray>{nom});
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto fermer = qScopeGuard([fd] { ::close(fd); });
    QByteArray lus;
    char tampon[4096];
    for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;)
        lus.append(tampon, n);
    QCOMPARE(lus, m_exportFamille);
}

QTEST_GUILESS_MAIN(TestCliSortie)
#include "tst_clisortie.moc"

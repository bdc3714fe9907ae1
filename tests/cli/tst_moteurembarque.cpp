/*
 * Runs calendrino-cli once per data row against a fixture database and checks where the embedded
 * engine's lock folder ends up and with which access bits. The database and an empty registry are
 * built once in initTestCase. Each row then makes fresh run and tmp roots and may put a file or a
 * world-open folder at the expected place. It launches with FIREBIRD_LOCK, XDG_RUNTIME_DIR and
 * TMPDIR adjusted, and compares the exit status, the output and the folder left behind.
 */
#include "plateforme/Plateforme.h"
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same fixed "now" is given to every launch, so the list of births does not depend on the day
// the test runs.
const QString kMaintenant = u"2009-02-09 10:00:00"_s;

// The access bits of `chemin`, -1 when it does not exist.
int mode(const QString& chemin)
{
    struct stat etat
    {
    };
    // stat follows a symbolic link, so a link to a folder reports the folder's bits.
    if (stat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return -1;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type: a
    // directory with st_mode 040700 gives 0700.
    return static_cast<int>(etat.st_mode & 07777);
}

} // namespace

// The embedded engine's lock folder on a first run, when nobody set
// FIREBIRD_LOCK: calendrino-cli makes one of the user's own, private to
// them, and refuses one it cannot make so. One the user set is left alone.
class TestMoteurEmbarque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void premierLancement_data();
    void premierLancement();

private:
    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_registre;
};

void TestMoteurEmbarque::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    QVERIFY(ecrireFichier(m_registre, texteRegistre({})));
}

void TestMoteurEmbarque::premierLancement_data()
{
    QTest::addColumn<bool>("runtime"); // XDG_RUNTIME_DIR set to a folder of the test's
    QTest::addColumn<QString>(
        "avant"); // what stands at the folder's place before: "", "fichier", "ouvert"
    QTest::addColumn<bool>("verrouUtilisateur"); // FIREBIRD_LOCK set by the user, mode 0755
    QTest::addColumn<int>("statut");

    QTest::newRow("sous XDG_RUNTIME_DIR") << true << QString() << false << 0;
    QTest::newRow("sans XDG_RUNTIME_DIR : dossier temporaire") << false << QString() << false << 0;
    QTest::newRow("dossier ouvert à tous : refermé") << true << u"ouvert"_s << false << 0;
    QTest::newRow("un fichier à sa place") << true << u"fichier"_s << false << 1;
    QTest::newRow("choisi par l'utilisateur : laissé tel quel") << true << QString() << true << 0;
}

void TestMoteurEmbarque::premierLancement()
{
    QFETCH(bool, runtime);
    QFETCH(QString, avant);
    QFETCH(bool, verrouUtilisateur);
    QFETCH(int, statut);

    // New roots for each row, so a folder made or closed by an earlier row cannot satisfy this
    // one.
    QTemporaryDir racines;
    QVERIFY(racines.isValid());
    const QString execution = racines.filePath(u"run"_s);
    const QString temporaire = racines.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(execution) && QDir().mkpath(temporaire));
    const QString nom = u"calendrino-firebird-"_s + identifiantUtilisateur();
    // The first place the launch should choose. With runtime true this is
    // <racines>/run/calendrino-firebird-<id>; otherwise it falls back under the TMPDIR given
    // below.
    const QString attendu = (runtime ? execution : temporaire) + u'/' + nom;
    if (avant == u"fichier") {
        // Opening for writing creates an empty file; it is closed when the block ends, before the
        // launch.
        QFile fichier(attendu);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
    } else if (avant == u"ouvert") {
        QVERIFY(QDir().mkpath(attendu));
        // Set after mkpath so that the launch itself has to tighten the folder to 0700 for the row
        // to pass.
        QVERIFY(chmod(QFile::encodeName(attendu).constData(), 0777) == 0);
    }
    const QString choisi = racines.filePath(u"choisi"_s);
    if (verrouUtilisateur) {
        QVERIFY(QDir().mkpath(choisi));
        QVERIFY(chmod(QFile::encodeName(choisi).constData(), 0755) == 0);
    }

    AideCli::Lancement lancement;
    lancement.ajuster = [&](QProcessEnvironment& environnement) {
        // Removed before the conditional insert, so a FIREBIRD_LOCK or XDG_RUNTIME_DIR inherited
        // from the test's own environment never reaches the child.
        environnement.remove(u"FIREBIRD_LOCK"_s);
        if (verrouUtilisateur)
            environnement.insert(u"FIREBIRD_LOCK"_s, choisi);
        environnement.remove(u"XDG_RUNTIME_DIR"_s);
        if (runtime)
            environnement.insert(u"XDG_RUNTIME_DIR"_s, execution);
        // Always set, so the fallback when XDG_RUNTIME_DIR is absent lands in this row's tmp root.
        environnement.insert(u"TMPDIR"_s, temporaire);
    };
    const AideCli::Resultat resultat = AideCli::lancer(
        {u"--base"_s, m_famille, u"--format"_s, u"json"_s}, m_registre, kMaintenant, lancement);
    QVERIFY2(resultat.statut == statut, qPrintable(resultat.erreurs));

    // The user's folder keeps its 0755, and nothing is made at the default place.
    if (verrouUtilisateur) {
        QCOMPARE(mode(choisi), 0755);
        QVERIFY(!QFileInfo::exists(attendu));
        return;
    }
    if (statut == 0) {
        // The query still ran: eight birth entries came back from the fixture database.
        QCOMPARE(AideCli::listeJson(resultat.sortie, u"naissances"_s).size(), 8);
        QVERIFY(QFileInfo(attendu).isDir());
        QCOMPARE(mode(attendu), 0700);
    } else {
        // On failure nothing goes to standard output, and the whole message is compared word for
        // word.
        QCOMPARE(resultat.sortie, QByteArray());
        QCOMPARE(
            resultat.erreurs,
            u"Erreur BASE : Impossible de se connecter cette base « %1 » : "
            u"Dossier des verrous Firebird « %2 » inutilisable : ce n'est pas un dossier\n"_s.arg(
                m_famille, attendu));
        // The file found at the folder's place is left there as it was.
        QVERIFY(QFileInfo(attendu).isFile());
    }
}

QTEST_GUILESS_MAIN(TestMoteurEmbarque)
#include "tst_moteurembarque.moc"

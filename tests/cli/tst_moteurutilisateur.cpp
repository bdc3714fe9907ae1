#include "db/DossierMoteur.h"
#include "plateforme/Plateforme.h"
#include "tests/cli/AideCli.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/VariableTemporaire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kMaintenant = u"2009-02-09 10:00:00"_s;
const QString kModuleSysteme = QStringLiteral(CALENDRINO_FIREBIRD_RACINE "/intl/libfbintl.so");

// The access bits of `chemin`, -1 when it does not exist.
int mode(const QString& chemin)
{
    struct stat etat
    {
    };
    if (lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return -1;
    return static_cast<int>(etat.st_mode & 07777);
}

// The keeper's process, from the lock it holds; 0 when none runs.
pid_t gardien(const DossierMoteur& dossier)
{
    const int descripteur = ::open(QFile::encodeName(dossier.garde()).constData(), O_RDONLY);
    if (descripteur < 0)
        return 0;
    struct flock zone
    {
    };
    zone.l_type = F_WRLCK;
    zone.l_whence = SEEK_SET;
    const bool tenu = ::fcntl(descripteur, F_GETLK, &zone) == 0 && zone.l_type != F_UNLCK;
    ::close(descripteur);
    return tenu ? zone.l_pid : 0;
}

// Stops the keeper (and its server) as a log-out would; true once gone.
bool arreterGardien(const DossierMoteur& dossier)
{
    const pid_t pid = gardien(dossier);
    if (pid == 0)
        return true;
    ::kill(pid, SIGTERM);
    return QTest::qWaitFor([&] { return gardien(dossier) == 0; }, 20000);
}

// A small file system of its own at `chemin`, when this process may mount one.
class PetitDisque
{
public:
    PetitDisque(const QString& chemin, const QByteArray& options) : m_chemin(chemin)
    {
        m_monte = QDir().mkpath(chemin) && ::mount("tmpfs", QFile::encodeName(chemin).constData(),
                                                   "tmpfs", 0, options.constData()) == 0;
    }
    ~PetitDisque()
    {
        if (m_monte)
            ::umount2(QFile::encodeName(m_chemin).constData(), MNT_DETACH);
    }
    bool monte() const { return m_monte; }

private:
    QString m_chemin;
    bool m_monte = false;
};

} // namespace

// The user's own engine, as calendrino-cli finds or starts it: its folder
// private to the user, every name in it refused when it is not the user's,
// its files put right, and what keeps it from starting said in a message
// with the status 1, never a signal.
class TestMoteurUtilisateur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void memeDossierQuelQueSoitLEnvironnement();
    void premierLancement_data();
    void premierLancement();
    void moduleRemplace_data();
    void moduleRemplace();
    void disquePlein();
    void isqlHorsBaseLocale();

private:
    AideCli::Resultat lancer(const QString& dossier,
                             const std::function<void(QProcessEnvironment&)>& ajuster = {});

    QTemporaryDir m_dossier;
    QString m_famille;
    QString m_registre;
};

void TestMoteurUtilisateur::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_famille = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(m_famille, {u"famille.sql"_s});
    m_registre = m_dossier.filePath(u"registre.reg"_s);
    QVERIFY(ecrireFichier(m_registre, texteRegistre({})));
}

AideCli::Resultat
TestMoteurUtilisateur::lancer(const QString& dossier,
                              const std::function<void(QProcessEnvironment&)>& ajuster)
{
    AideCli::Lancement lancement;
    lancement.ajuster = [&](QProcessEnvironment& environnement) {
        environnement.insert(u"CALENDRINO_MOTEUR"_s, dossier);
        environnement.insert(u"CALENDRINO_MOTEUR_INACTIVITE"_s, u"2"_s);
        if (ajuster)
            ajuster(environnement);
    };
    return AideCli::lancer({u"--base"_s, m_famille, u"--format"_s, u"json"_s}, m_registre,
                           kMaintenant, lancement);
}

// Whatever says where a session keeps its files, the folder is the one in
// the home that the user database records.
void TestMoteurUtilisateur::memeDossierQuelQueSoitLEnvironnement()
{
    const VariableTemporaire sansChoix("CALENDRINO_MOTEUR", std::nullopt);
    const QString attendu =
        dossierPersonnel() + u"/.local/state/calendrino/moteur-"_s + QSysInfo::machineHostName();
    QVERIFY(!dossierPersonnel().isEmpty());
    for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "TMPDIR"}) {
        for (const std::optional<QString>& valeur :
             {std::optional<QString>(), std::optional<QString>(u"/ailleurs"_s)}) {
            const VariableTemporaire autre(variable, valeur);
            QCOMPARE(DossierMoteur::duProcessus().chemin(), attendu);
        }
    }
}

void TestMoteurUtilisateur::premierLancement_data()
{
    // What stands at the engine folder's name, or at another predictable
    // name, before the first run.
    QTest::addColumn<QString>("avant");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("raison");

    QTest::newRow("rien : le dossier est créé") << QString() << 0 << QString();
    QTest::newRow("dossier ouvert à tous : refermé") << u"ouvert"_s << 0 << QString();
    QTest::newRow("un fichier") << u"fichier"_s << 1 << u"ce n'est pas un dossier"_s;
    QTest::newRow("un lien vers un dossier") << u"lien"_s << 1 << u"ce n'est pas un dossier"_s;
    QTest::newRow("le dossier d'un autre utilisateur")
        << u"autre"_s << 1 << u"le dossier appartient à un autre utilisateur"_s;
    QTest::newRow("un lien à la place du verrou du gardien")
        << u"verrou-lien"_s << 1 << u"garde.verrou"_s;
    QTest::newRow("l'ancien dossier de /tmp pris par un autre : sans effet")
        << u"tmp-pris"_s << 0 << QString();
}

void TestMoteurUtilisateur::premierLancement()
{
    QFETCH(QString, avant);
    QFETCH(int, statut);
    QFETCH(QString, raison);

    QTemporaryDir racines;
    QVERIFY(racines.isValid());
    const QString dossier = racines.filePath(u"moteur"_s);
    const QString temporaire = racines.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(temporaire));
    if (avant == u"fichier") {
        QVERIFY(ecrireFichier(dossier, "x"));
    } else if (avant == u"ouvert") {
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(chmod(QFile::encodeName(dossier).constData(), 0777) == 0);
    } else if (avant == u"lien") {
        QVERIFY(QDir().mkpath(racines.filePath(u"cible"_s)));
        QVERIFY(QFile::link(racines.filePath(u"cible"_s), dossier));
    } else if (avant == u"autre") {
        if (geteuid() != 0)
            QSKIP("Donner un dossier à un autre utilisateur demande les droits de root");
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(chown(QFile::encodeName(dossier).constData(), 65534, 65534) == 0);
    } else if (avant == u"verrou-lien") {
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(QFile::link(racines.filePath(u"ailleurs"_s), DossierMoteur(dossier).garde()));
    } else if (avant == u"tmp-pris") {
        // What another user could make first where the engine's folder once was.
        const QString ancien = temporaire + u"/calendrino-firebird-"_s + QString::number(getuid());
        QVERIFY(ecrireFichier(ancien, "x"));
        if (geteuid() == 0)
            QVERIFY(chown(QFile::encodeName(ancien).constData(), 65534, 65534) == 0);
    }

    const AideCli::Resultat resultat = lancer(dossier, [&](QProcessEnvironment& environnement) {
        environnement.insert(u"TMPDIR"_s, temporaire);
        environnement.remove(u"XDG_RUNTIME_DIR"_s);
    });
    QVERIFY2(resultat.statut == statut, qPrintable(resultat.erreurs));
    if (statut == 0) {
        QCOMPARE(AideCli::listeJson(resultat.sortie, u"naissances"_s).size(), 8);
        QCOMPARE(mode(dossier), 0700);
        QCOMPARE(mode(DossierMoteur(dossier).motDePasse()), 0600);
    } else {
        QCOMPARE(resultat.sortie, QByteArray());
        QVERIFY2(resultat.erreurs.startsWith(
                     u"Erreur BASE : Impossible de se connecter cette base « %1 » : "
                     u"Moteur Firebird de l'utilisateur (%2) : "_s.arg(m_famille, dossier)),
                 qPrintable(resultat.erreurs));
        QVERIFY2(resultat.erreurs.contains(raison), qPrintable(resultat.erreurs));
    }
    QVERIFY(arreterGardien(DossierMoteur(dossier)));
}

void TestMoteurUtilisateur::moduleRemplace_data()
{
    QTest::addColumn<QString>("dommage");
    QTest::newRow("mêmes taille, autres octets") << u"octets"_s;
    QTest::newRow("coupé") << u"coupe"_s;
    QTest::newRow("un lien") << u"lien"_s;
}

// A copy of the character sets module that no longer is the system's (an
// upgrade of Firebird, a damaged file) is replaced at the next start.
void TestMoteurUtilisateur::moduleRemplace()
{
    QFETCH(QString, dommage);
    QTemporaryDir racines;
    QVERIFY(racines.isValid());
    const DossierMoteur dossier(racines.filePath(u"moteur"_s));
    QCOMPARE(lancer(dossier.chemin()).statut, 0);
    QVERIFY(arreterGardien(dossier));

    const QString copie = dossier.racine() + u"/intl/libfbintl.so"_s;
    const QByteArray systeme = contenuFichier(kModuleSysteme);
    const QFileDevice::Permissions permissionsSysteme = QFileInfo(kModuleSysteme).permissions();
    QVERIFY(systeme.size() > 4096);
    QCOMPARE(contenuFichier(copie), systeme);
    QVERIFY(QFile::remove(copie));
    if (dommage == u"octets") {
        QByteArray abime = systeme;
        abime[abime.size() / 2] = static_cast<char>(~abime.at(abime.size() / 2));
        abime.replace(0, 4,
                      "\x7f"
                      "ABC");
        QVERIFY(ecrireFichier(copie, abime));
    } else if (dommage == u"coupe") {
        QVERIFY(ecrireFichier(copie, systeme.left(4096)));
    } else {
        QVERIFY(QFile::link(kModuleSysteme, copie));
    }

    const AideCli::Resultat resultat = lancer(dossier.chemin());
    QVERIFY2(resultat.statut == 0, qPrintable(resultat.erreurs));
    QCOMPARE(AideCli::listeJson(resultat.sortie, u"naissances"_s).size(), 8);
    QVERIFY(!QFileInfo(copie).isSymLink());
    QCOMPARE(contenuFichier(copie), systeme);
    // The system's module itself was left alone.
    QCOMPARE(contenuFichier(kModuleSysteme), systeme);
    QCOMPARE(QFileInfo(kModuleSysteme).permissions(), permissionsSysteme);
    QVERIFY(arreterGardien(dossier));
}

// The engine's folder on a file system too small for it: a message and
// the status 1, not a signal.
void TestMoteurUtilisateur::disquePlein()
{
    QTemporaryDir racines;
    QVERIFY(racines.isValid());
    // Room for the engine's root, not for its security database.
    const PetitDisque disque(racines.filePath(u"disque"_s), "size=1200k,mode=0700");
    if (!disque.monte())
        QSKIP("Monter un petit système de fichiers demande les droits de root");
    const QString plein = racines.filePath(u"disque/moteur"_s);

    const AideCli::Resultat resultat = lancer(plein);
    QVERIFY2(resultat.statut == 1, qPrintable(resultat.erreurs));
    QVERIFY2(resultat.erreurs.contains(u"Moteur Firebird de l'utilisateur (%1)"_s.arg(plein)),
             qPrintable(resultat.erreurs));
    QVERIFY2(resultat.erreurs.contains(u"securite.fdb"_s), qPrintable(resultat.erreurs));
    QVERIFY(arreterGardien(DossierMoteur(plein)));
}

void TestMoteurUtilisateur::isqlHorsBaseLocale()
{
    const AideCli::Resultat resultat =
        AideCli::lancer({u"--isql"_s, u"serveur:/srv/famille.fdb"_s}, m_registre, kMaintenant);
    QCOMPARE(resultat.statut, 2);
    QVERIFY2(resultat.erreurs.contains(u"serveur:/srv/famille.fdb"_s),
             qPrintable(resultat.erreurs));
}

QTEST_GUILESS_MAIN(TestMoteurUtilisateur)
#include "tst_moteurutilisateur.moc"

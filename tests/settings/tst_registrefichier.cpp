/*
 * Tests a registry kept in a .reg file: where its default path comes from, how the first write
 * creates folders and file, how keys and values are found regardless of case, how a write keeps
 * the rest of the file byte for byte, and how damaged, unreadable, read-only or half-written files
 * are handled. Every test works in a fresh temporary folder given by init, seeds files with
 * aide::ecrire and checks them byte for byte through aide::lire and aide::octets. A handle is used
 * in the same order throughout: creerCle or ouvrirCle yields an Ouverture, then lireValeur or
 * ecrireTexte on its key, then fermerCle. Failures come back two ways: a missing key as an
 * Ouverture without a key and with an echec message, a damaged file or a refused write as an
 * exception.
 */
#include "settings/ErreurRegistre.h"
#include "settings/RegistreFichier.h"
#include "tests/settings/AideRegistre.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// Key used by most tests, without the hive; the files store it under HKEY_CURRENT_USER.
constexpr std::string_view cleCalendrino = "Software\\Calendrino";

// Mode bits of a path through stat, setuid, setgid and sticky included (07777), so a file of mode
// 0100600 gives 0600; -1 when stat fails, which makes a missing path fail the comparisons with
// 0700 or 0600 instead of throwing.
int permissions(const fs::path& chemin)
{
    // Value-initialized so no field is read uninitialized if stat fails.
    struct stat etat
    {
    };
    if (::stat(chemin.c_str(), &etat) != 0)
        return -1;
    return static_cast<int>(etat.st_mode & 07777);
}

// Restores the process's umask when it goes.
class Umask
{
public:
    // umask installs the new mask and returns the previous one, which is kept for the destructor.
    explicit Umask(mode_t masque) : m_ancien(::umask(masque)) {}
    // Not copyable, so a single object restores the mask, and only once.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(m_ancien); }

private:
    mode_t m_ancien;
};

} // namespace

// The registry kept in a file: where it lives, how it is created, read and
// replaced, and what happens when it cannot be.
class TestRegistreFichier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Replacing the pointer deletes the previous test's folder, so no test sees the files of
    // another.
    void init();

    void cheminParDefaut_data();
    void cheminParDefaut();
    void premiereEcriture_data();
    void premiereEcriture();
    void lectureNeCreeRien();
    void casseEtParents_data();
    void casseEtParents();
    void ouvertureEtEcritureGardentLeFichier();
    void chaqueOperationRelitLeFichier();
    void lectureUnique();
    void typesLus_data();
    void typesLus();
    void fichierEndommageLaisseIntact_data();
    void fichierEndommageLaisseIntact();
    void fichierQuiEstUnDossier();
    void fichierEnLectureSeule();
    void dossierImpossibleACreer();
    void cleEnLectureRefuseLEcriture();
    void texteRefuse_data();
    void texteRefuse();
    void restesDUneEcritureInterrompue_data();
    void restesDUneEcritureInterrompue();
    void permissionsResserrees();

private:
    // Only builds the path; nothing is created.
    fs::path chemin(const char* nom) const
    {
        return fs::path(m_dossier->path().toStdString()) / nom;
    }

    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestRegistreFichier::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

void TestRegistreFichier::cheminParDefaut_data()
{
    // A null array leaves the variable unset.
    QTest::addColumn<QByteArray>("registre");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("attendu");

    // CALENDRINO_REGISTRE wins over XDG_CONFIG_HOME and HOME and is taken as it stands, without a
    // calendrino folder added.
    QTest::newRow("CALENDRINO_REGISTRE d'abord")
        << QByteArray("/srv/essai/r.reg") << QByteArray("/xdg") << QByteArray("/home/u")
        << QByteArray("/srv/essai/r.reg");
    // An empty variable counts as unset, so the XDG folder is used.
    QTest::newRow("CALENDRINO_REGISTRE vide ignoré")
        << QByteArray("") << QByteArray("/xdg") << QByteArray("/home/u")
        << QByteArray("/xdg/calendrino/registre.reg");
    QTest::newRow("XDG_CONFIG_HOME")
        << QByteArray() << QByteArray("/xdg/conf") << QByteArray("/home/u")
        << QByteArray("/xdg/conf/calendrino/registre.reg");
    // An empty XDG_CONFIG_HOME falls back to HOME plus .config.
    QTest::newRow("XDG_CONFIG_HOME vide") << QByteArray() << QByteArray("") << QByteArray("/home/u")
                                          << QByteArray("/home/u/.config/calendrino/registre.reg");
    // A relative XDG_CONFIG_HOME is ignored in the same way as an empty one.
    QTest::newRow("XDG_CONFIG_HOME relatif ignoré")
        << QByteArray() << QByteArray("conf") << QByteArray("/home/u")
        << QByteArray("/home/u/.config/calendrino/registre.reg");
    // Non-ASCII bytes of HOME come through unchanged in the path.
    QTest::newRow("ni l'un ni l'autre") << QByteArray() << QByteArray() << QByteArray("/home/é")
                                        << QByteArray("/home/é/.config/calendrino/registre.reg");
}

void TestRegistreFichier::cheminParDefaut()
{
    QFETCH(QByteArray, registre);
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, attendu);

    // qgetenv gives a null array for an unset variable, so regler restores the unset state too.
    const QByteArray anciens[] = {qgetenv("CALENDRINO_REGISTRE"), qgetenv("XDG_CONFIG_HOME"),
                                  qgetenv("HOME")};
    const auto regler = [](const char* nom, const QByteArray& valeur) {
        if (valeur.isNull())
            qunsetenv(nom);
        else
            qputenv(nom, valeur);
    };
    regler("CALENDRINO_REGISTRE", registre);
    regler("XDG_CONFIG_HOME", xdg);
    regler("HOME", home);
    // The path is computed between setting and restoring, and compared only after restoring, so a
    // failing QCOMPARE, which returns at once, cannot leave the environment changed for later
    // tests.
    const fs::path chemin = cheminRegistreParDefaut();
    regler("CALENDRINO_REGISTRE", anciens[0]);
    regler("XDG_CONFIG_HOME", anciens[1]);
    regler("HOME", anciens[2]);

    QCOMPARE(aide::octets(chemin.string()), attendu);
}

void TestRegistreFichier::premiereEcriture_data()
{
    QTest::addColumn<int>("masque");

    // With 022 the folders would default to 0755 and the file to 0644.
    QTest::newRow("umask 022") << 0022;
    // With 0277 a folder made 0777 would end up 0500, unwritable by its owner; the expected 0700
    // shows the modes are set whatever the mask.
    QTest::newRow("umask 0277") << 0277;
}

// Folders and file appear at the first write, for their owner only, whatever the umask.
void TestRegistreFichier::premiereEcriture()
{
    QFETCH(int, masque);

    // Two missing levels, nouveau and calendrino, so both have their mode checked.
    const fs::path dossier = chemin("nouveau") / "calendrino";
    const fs::path fichier = dossier / "registre.reg";
    {
        const Umask umask(static_cast<mode_t>(masque));
        RegistreFichier registre(fichier);
        const Ouverture ouverture = registre.creerCle(cleCalendrino);
        // On failure, echec holds the reason and is printed.
        QVERIFY2(ouverture.cle, ouverture.echec.c_str());
        registre.ecrireTexte(*ouverture.cle, "NomBase", "x");
        registre.fermerCle(*ouverture.cle);
    }

    QCOMPARE(permissions(dossier.parent_path()), 0700);
    QCOMPARE(permissions(dossier), 0700);
    QCOMPARE(permissions(fichier), 0600);
    // A new file uses LF line endings: header, blank line, section, value, and a trailing blank
    // line.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("absent")),
             QByteArray("Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"x\"\n\n"));
    // The lock file stays after the write, while the temporary .nouveau file is gone.
    QVERIFY(fs::exists(dossier / "registre.reg.verrou"));
    QVERIFY(!fs::exists(dossier / "registre.reg.nouveau"));
}

void TestRegistreFichier::lectureNeCreeRien()
{
    const fs::path dossier = chemin("absent");
    RegistreFichier registre(dossier / "registre.reg");

    // Opening a key for reading on a missing file gives no key and creates no folder.
    const Ouverture ouverture = registre.ouvrirCle("Software\\Genovera\\Path");
    QVERIFY(!ouverture.cle);
    QVERIFY(!fs::exists(dossier));
}

void TestRegistreFichier::casseEtParents_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("nom");
    QTest::addColumn<bool>("ouverte");
    QTest::addColumn<QByteArray>("valeur"); // null: no such value

    // The file spells SOFTWARE in capitals; lookup still succeeds with Software.
    QTest::newRow("même casse") << QByteArray("Software\\Genovera\\Path")
                                << QByteArray("PathFileNameBdd") << true
                                << QByteArray("C:\\base.fdb");
    // Key and value names match whatever their case.
    QTest::newRow("autre casse") << QByteArray("software\\genovera\\PATH")
                                 << QByteArray("pathfilenamebdd") << true
                                 << QByteArray("C:\\base.fdb");
    // Case folding covers accented letters too: CLÉ matches Clé and éVÉNEMENT matches Événement.
    QTest::newRow("lettres accentuées")
        << QByteArray("CLÉ ACCENTUÉE") << QByteArray("éVÉNEMENT") << true << QByteArray("oui");
    // A parent of an existing section opens even though the file has no such section, and holds no
    // values.
    QTest::newRow("parent sans section") << QByteArray("Software\\Genovera")
                                         << QByteArray("PathFileNameBdd") << true << QByteArray();
    // A mere prefix of a path component is not a parent: Geno does not open.
    QTest::newRow("début de nom n'est pas un parent")
        << QByteArray("Software\\Geno") << QByteArray("x") << false << QByteArray();
    QTest::newRow("clé absente") << QByteArray("Software\\Calendrino") << QByteArray("NomBase")
                                 << false << QByteArray();
    QTest::newRow("valeur absente")
        << QByteArray("Software\\Genovera\\Path") << QByteArray("Autre") << true << QByteArray();
    // An empty component, made by the doubled backslash, makes the key unopenable.
    QTest::newRow("chemin à nom vide") << QByteArray("Software\\\\Genovera\\Path")
                                       << QByteArray("PathFileNameBdd") << false << QByteArray();
}

void TestRegistreFichier::casseEtParents()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, nom);
    QFETCH(bool, ouverte);
    QFETCH(QByteArray, valeur);

    const fs::path fichier = chemin("registre.reg");
    QVERIFY(aide::ecrire(fichier, aide::fichierReg("[HKEY_CURRENT_USER\\SOFTWARE\\Genovera\\Path]\n"
                                                   "\"PathFileNameBdd\"=\"C:\\\\base.fdb\"\n\n"
                                                   "[HKEY_CURRENT_USER\\Clé accentuée]\n"
                                                   "\"Événement\"=\"oui\"\n")));
    RegistreFichier registre(fichier);
    const Ouverture ouverture = registre.ouvrirCle(aide::texte(cle));
    QCOMPARE(ouverture.cle.has_value(), ouverte);
    // Nothing more to check once the key is correctly absent.
    if (!ouverture.cle)
        return;
    const std::optional<ValeurLue> lue = registre.lireValeur(*ouverture.cle, aide::texte(nom));
    // Closed before the comparisons, since a failing QCOMPARE returns at once.
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(lue.has_value(), !valeur.isNull());
    if (lue)
        QCOMPARE(aide::octets(lue->texte), valeur);
}

// Opening an existing key writes nothing; writing a value keeps its place,
// the name as written, and everything else of the file.
void TestRegistreFichier::ouvertureEtEcritureGardentLeFichier()
{
    const fs::path fichier = chemin("registre.reg");
    // CRLF endings and upper-case names, to check that a write keeps them.
    const std::string avant = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\SOFTWARE\\CALENDRINO]\r\n"
                              "\"NOMBASE\"=\"a\"\r\n"
                              "\"Autre\"=dword:00000001\r\n\r\n";
    QVERIFY(aide::ecrire(fichier, avant));
    RegistreFichier registre(fichier);

    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    // Creating a key that already exists leaves the file byte for byte as it was.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), aide::octets(avant));

    // NomBase matches NOMBASE; the expected file keeps the written spelling NOMBASE, the CRLF
    // endings and the dword line.
    registre.ecrireTexte(*ouverture.cle, "NomBase", "b");
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")),
             QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                        "[HKEY_CURRENT_USER\\SOFTWARE\\CALENDRINO]\r\n"
                        "\"NOMBASE\"=\"b\"\r\n"
                        "\"Autre\"=dword:00000001\r\n\r\n"));
}

// Two handles on the same file, as two running copies: each operation sees
// what the other wrote just before.
void TestRegistreFichier::chaqueOperationRelitLeFichier()
{
    const fs::path fichier = chemin("registre.reg");
    RegistreFichier premier(fichier);
    RegistreFichier second(fichier);

    // Two handles on one path act as two running copies.
    const Ouverture a = premier.creerCle(cleCalendrino);
    const Ouverture b = second.creerCle(cleCalendrino);
    QVERIFY(a.cle && b.cle);
    premier.ecrireTexte(*a.cle, "NomBase", "du premier");
    second.ecrireTexte(*b.cle, "NumDossier", "2");
    // The first handle writes again after the second; the expected file holds all three values in
    // the order written, so each write starts from the file as it is and none is lost.
    premier.ecrireTexte(*a.cle, "NomDossier", "Famille");

    const std::optional<ValeurLue> nomBase = second.lireValeur(*b.cle, "NomBase");
    QVERIFY(nomBase);
    QCOMPARE(aide::octets(nomBase->texte), QByteArray("du premier"));
    QCOMPARE(
        aide::octets(aide::lire(fichier).value_or("")),
        QByteArray(
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Calendrino]\n"
            "\"NomBase\"=\"du premier\"\n\"NumDossier\"=\"2\"\n\"NomDossier\"=\"Famille\"\n\n"));
    premier.fermerCle(*a.cle);
    second.fermerCle(*b.cle);
}

void TestRegistreFichier::typesLus_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("texte");

    // Type 1 is a plain string, read back as its UTF-8 text.
    QTest::newRow("chaîne") << QByteArray("\"V\"=\"Dupré\"") << 1 << QByteArray("Dupré");
    QTest::newRow("chaîne vide") << QByteArray("\"V\"=\"\"") << 1 << QByteArray("");
    // hex(1) stores a string as UTF-16LE bytes with a terminating null: 31,00 is "1" and 00,00
    // ends it.
    QTest::newRow("chaîne hex(1)")
        << QByteArray("\"V\"=hex(1):31,00,00,00") << 1 << QByteArray("1");
    // dword (4), binary (3) and expandable string (2) are read with their type but with an empty
    // text.
    QTest::newRow("dword") << QByteArray("\"V\"=dword:00000001") << 4 << QByteArray();
    QTest::newRow("binaire") << QByteArray("\"V\"=hex:31") << 3 << QByteArray();
    QTest::newRow("chaîne extensible")
        << QByteArray("\"V\"=hex(2):31,00,00,00") << 2 << QByteArray();
}

void TestRegistreFichier::typesLus()
{
    QFETCH(QByteArray, ligne);
    QFETCH(int, type);
    QFETCH(QByteArray, texte);

    const fs::path fichier = chemin("registre.reg");
    QVERIFY(aide::ecrire(fichier, aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n" +
                                                   aide::texte(ligne) + "\n")));
    RegistreFichier registre(fichier);
    const Ouverture ouverture = registre.ouvrirCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    const std::optional<ValeurLue> lue = registre.lireValeur(*ouverture.cle, "V");
    registre.fermerCle(*ouverture.cle);
    QVERIFY(lue);
    QCOMPARE(static_cast<int>(lue->type), type);
    QCOMPARE(aide::octets(lue->texte), texte);
}

void TestRegistreFichier::fichierEndommageLaisseIntact_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("defaut");

    // Section header shared by the damaged contents below.
    const QByteArray cle("[HKEY_CURRENT_USER\\Software\\Calendrino]\n");
    // Cut in the middle of a quoted string, so no closing quote follows.
    const QByteArray coupe =
        aide::octets(aide::fichierReg(aide::texte(cle) + "\"NomBase\"=\"C:\\\\Donn"));
    const QByteArray typeInconnu =
        aide::octets(aide::fichierReg(aide::texte(cle) + "\"NumDossier\"=qword:1\n"));
    // A lone byte 0xE9 is not valid UTF-8.
    const QByteArray pasUtf8 =
        aide::octets(aide::fichierReg(aide::texte(cle) + "\"NomBase\"=\"Dupr\xe9\"\n"));

    QTest::newRow("créer, fichier tronqué")
        << u"creer"_s << coupe << u"ligne 4 : chaîne sans guillemet fermant"_s;
    QTest::newRow("ouvrir, type inconnu")
        << u"ouvrir"_s << typeInconnu << u"ligne 4 : type de valeur inconnu"_s;
    QTest::newRow("lire, UTF-8 invalide")
        << u"lire"_s << pasUtf8 << u"ligne 4 : texte qui n'est pas de l'UTF-8 valide"_s;
    QTest::newRow("écrire, fichier tronqué")
        << u"ecrire"_s << coupe << u"ligne 4 : chaîne sans guillemet fermant"_s;
    // Without the header the very first line is at fault.
    QTest::newRow("écrire, sans en-tête")
        << u"ecrire"_s << QByteArray("\"NomBase\"=\"x\"\n")
        << u"ligne 1 : en-tête « Windows Registry Editor Version 5.00 » attendu"_s;
}

// Every operation reports the file and the line, and nothing is rewritten.
void TestRegistreFichier::fichierEndommageLaisseIntact()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, defaut);

    const fs::path fichier = chemin("registre.reg");
    RegistreFichier registre(fichier);
    // The key is taken while the file is still sound, so lire and ecrire have a handle when the
    // damage appears.
    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    // The damage is written over the file after the key was opened.
    QVERIFY(aide::ecrire(fichier, aide::texte(contenu)));

    try {
        if (operation == u"creer"_s)
            registre.creerCle("Software\\Autre");
        else if (operation == u"ouvrir"_s)
            registre.ouvrirCle(cleCalendrino);
        else if (operation == u"lire"_s)
            registre.lireValeur(*ouverture.cle, "NomBase");
        else
            registre.ecrireTexte(*ouverture.cle, "NomBase", "réparé");
        QFAIL("fichier endommagé accepté");
    } catch (const ErreurFichierRegistre& e) {
        // The message names the file and then the line at fault.
        QCOMPARE(QString::fromUtf8(e.what()),
                 u"Fichier de registre « %1 » endommagé, %2"_s.arg(
                     QString::fromStdString(fichier.string()), defaut));
    }
    // The file must still hold the damaged bytes, and no .nouveau file may be left behind.
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), contenu);
    QVERIFY(!fs::exists(chemin("registre.reg.nouveau")));
}

void TestRegistreFichier::fichierQuiEstUnDossier()
{
    const fs::path fichier = chemin("registre.reg");
    // A folder stands where the file should be.
    fs::create_directory(fichier);
    RegistreFichier registre(fichier);

    try {
        registre.ouvrirCle(cleCalendrino);
        QFAIL("dossier lu comme un fichier");
    } catch (const ErreurFichierRegistre& e) {
        const QString message = QString::fromUtf8(e.what());
        // The message must name the path and say it is unreadable because it is a folder.
        QVERIFY2(message.contains(QString::fromStdString(fichier.string())) &&
                     message.contains(u"illisible"_s) && message.contains(u"c'est un dossier"_s),
                 e.what());
    }
}

// A file made read-only stays as it is, even for root.
void TestRegistreFichier::fichierEnLectureSeule()
{
    const fs::path fichier = chemin("registre.reg");
    const std::string avant =
        aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"a\"\n\n");
    QVERIFY(aide::ecrire(fichier, avant));
    // Mode 0440, with no write bit for anyone.
    fs::permissions(fichier, fs::perms::owner_read | fs::perms::group_read);
    RegistreFichier registre(fichier);

    // Creating a key that already exists succeeds, since it only reads.
    const Ouverture existante = registre.creerCle(cleCalendrino);
    QVERIFY(existante.cle);
    try {
        // The write throws instead of changing the file, with a message naming the value and the
        // file.
        registre.ecrireTexte(*existante.cle, "NomBase", "b");
        QFAIL("fichier en lecture seule réécrit");
    } catch (const ErreurEcritureRegistre& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 u"Impossible d'écrire la valeur « NomBase » dans le registre : modification de « "
                 u"%1 » impossible : "
                 "permission refusée"_s.arg(QString::fromStdString(fichier.string())));
    }
    registre.fermerCle(*existante.cle);

    // A key that is not there yet cannot be created: creerCle reports this through echec, not by
    // throwing.
    const Ouverture nouvelle = registre.creerCle("Software\\Autre");
    QVERIFY(!nouvelle.cle);
    QVERIFY(!nouvelle.echec.empty());
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), aide::octets(avant));
}

void TestRegistreFichier::dossierImpossibleACreer()
{
    // A regular file stands where a folder has to be made.
    const fs::path bloquant = chemin("fichier");
    QVERIFY(aide::ecrire(bloquant, "pas un dossier"));
    RegistreFichier registre(bloquant / "calendrino" / "registre.reg");

    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    // Folder creation fails and creerCle returns the reason; the blocking file keeps its content.
    QVERIFY(!ouverture.cle);
    QVERIFY2(QString::fromStdString(ouverture.echec).contains(u"n'est pas un dossier"_s),
             ouverture.echec.c_str());
    QCOMPARE(aide::octets(aide::lire(bloquant).value_or("")), QByteArray("pas un dossier"));
}

void TestRegistreFichier::cleEnLectureRefuseLEcriture()
{
    const fs::path fichier = chemin("registre.reg");
    const std::string avant = aide::fichierReg(
        "[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n\"LastNumDossier\"=\"4\"\n\n");
    QVERIFY(aide::ecrire(fichier, avant));
    RegistreFichier registre(fichier);

    // A key taken with ouvrirCle is for reading only.
    const Ouverture ouverture = registre.ouvrirCle("Software\\Genovera\\Last");
    QVERIFY(ouverture.cle);
    // Unlike a key from creerCle, it refuses writes with ErreurEcritureRegistre, and the file
    // stays as it was.
    QVERIFY_THROWS_EXCEPTION(ErreurEcritureRegistre,
                             registre.ecrireTexte(*ouverture.cle, "LastNumDossier", "5"));
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), aide::octets(avant));
}

void TestRegistreFichier::texteRefuse_data()
{
    QTest::addColumn<QByteArray>("nom");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QString>("raison");

    // 0xE9 on its own is not valid UTF-8.
    QTest::newRow("texte pas UTF-8")
        << QByteArray("NomBase") << QByteArray("Dupr\xe9") << u"UTF-8"_s;
    // The length is given so the array keeps the null byte: 5 bytes of avant, 1 null, 6 of après
    // (é takes 2), 12 in all.
    QTest::newRow("caractère nul")
        << QByteArray("NomBase") << QByteArray("avant\0après", 12) << u"caractère nul"_s;
    // A line break in a value name is refused.
    QTest::newRow("nom sur deux lignes")
        << QByteArray("Nom\nBase") << QByteArray("x") << u"nom de valeur"_s;
}

void TestRegistreFichier::texteRefuse()
{
    QFETCH(QByteArray, nom);
    QFETCH(QByteArray, texte);
    QFETCH(QString, raison);

    const fs::path fichier = chemin("registre.reg");
    RegistreFichier registre(fichier);
    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    // The file may not exist yet after creerCle; both sides fall back to absent, so the comparison
    // holds either way.
    const std::optional<std::string> avant = aide::lire(fichier);

    try {
        registre.ecrireTexte(*ouverture.cle, aide::texte(nom), aide::texte(texte));
        QFAIL("texte écrit");
    } catch (const ErreurEcritureRegistre& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(raison), e.what());
    }
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("absent")),
             aide::octets(avant.value_or("absent")));
}

void TestRegistreFichier::restesDUneEcritureInterrompue_data()
{
    QTest::addColumn<bool>("lienSymbolique");

    QTest::newRow("fichier à moitié écrit") << false;
    QTest::newRow("lien vers un autre fichier") << true;
}

// A writer stopped after writing the new file and before renaming it: the
// old file is what is read, and the next write goes through.
void TestRegistreFichier::restesDUneEcritureInterrompue()
{
    QFETCH(bool, lienSymbolique);

    const fs::path fichier = chemin("registre.reg");
    // Name of the temporary file a write fills before renaming it over the registry file.
    const fs::path reste = chemin("registre.reg.nouveau");
    const fs::path autre = chemin("autre.txt");
    QVERIFY(aide::ecrire(
        fichier,
        aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"ancien\"\n\n")));
    if (lienSymbolique) {
        QVERIFY(aide::ecrire(autre, "à garder"));
        // The leftover is a link to a file that must not be written through.
        fs::create_symlink(autre, reste);
    } else {
        // A half-written leftover, cut inside a section header.
        QVERIFY(aide::ecrire(
            reste, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Calen"));
    }

    RegistreFichier registre(fichier);
    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    const std::optional<ValeurLue> lue = registre.lireValeur(*ouverture.cle, "NomBase");
    QVERIFY(lue);
    // The leftover is ignored when reading: the old file answers.
    QCOMPARE(aide::octets(lue->texte), QByteArray("ancien"));

    registre.ecrireTexte(*ouverture.cle, "NomBase", "nouveau");
    registre.fermerCle(*ouverture.cle);
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")),
             aide::octets(aide::fichierReg(
                 "[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"nouveau\"\n\n")));
    // symlink_status does not follow the link, so a leftover link, even dangling, counts as
    // present.
    QVERIFY(!fs::exists(fs::symlink_status(reste)));
    // The link's target keeps its content after the write.
    if (lienSymbolique)
        QCOMPARE(aide::octets(aide::lire(autre).value_or("")), QByteArray("à garder"));
}

// Read once: the file as it was at the first operation answers every later
// one, even after another writer changed it or it went away, and writes are
// refused, the file untouched.
void TestRegistreFichier::lectureUnique()
{
    const fs::path fichier = chemin("registre.reg");
    const std::string avant =
        aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"a.fdb\"\n\n");
    QVERIFY(aide::ecrire(fichier, avant));
    // UneSeuleFois keeps the file as read by the first operation.
    RegistreFichier registre(fichier, RegistreFichier::Lecture::UneSeuleFois);

    const Ouverture ouverture = registre.ouvrirCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    QCOMPARE(aide::octets(registre.lireValeur(*ouverture.cle, "NomBase").value().texte),
             QByteArray("a.fdb"));
    {
        // Another handle, reading on each operation, changes the value on disk.
        RegistreFichier autre(fichier);
        const Ouverture ecriture = autre.creerCle(cleCalendrino);
        QVERIFY(ecriture.cle);
        autre.ecrireTexte(*ecriture.cle, "NomBase", "b.fdb");
        autre.fermerCle(*ecriture.cle);
    }
    // Kept so the file can be put back after removing it.
    const std::string apres = aide::lire(fichier).value_or("");
    fs::remove(fichier);
    // The value from the first read still answers, though the file changed and then vanished.
    QCOMPARE(aide::octets(registre.lireValeur(*ouverture.cle, "NomBase").value().texte),
             QByteArray("a.fdb"));
    // A value absent at the first read stays absent.
    QVERIFY(!registre.lireValeur(*ouverture.cle, "NumDossier"));
    const Ouverture encore = registre.ouvrirCle(cleCalendrino);
    QVERIFY(encore.cle);
    registre.fermerCle(*encore.cle);
    // The changed file is back on disk before the write attempts.
    QVERIFY(aide::ecrire(fichier, apres));

    // creerCle on a key that exists still gives a key.
    const Ouverture ecriture = registre.creerCle(cleCalendrino);
    QVERIFY(ecriture.cle);
    try {
        // But any write is refused, naming the file and the read-once mode.
        registre.ecrireTexte(*ecriture.cle, "NomBase", "c.fdb");
        QFAIL("écriture acceptée");
    } catch (const ErreurEcritureRegistre& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 u"Impossible d'écrire la valeur « NomBase » dans le registre : écriture de « %1 » "
                 u"impossible : réglages lus une seule fois, en lecture seule"_s.arg(
                     QString::fromStdString(fichier.string())));
    }
    // A key absent at the first read cannot be created.
    const Ouverture absente = registre.creerCle("Software\\Autre");
    QVERIFY(!absente.cle);
    // The file keeps the other handle's content, untouched by the refused operations.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), aide::octets(apres));
    registre.fermerCle(*ouverture.cle);
    registre.fermerCle(*ecriture.cle);
}

void TestRegistreFichier::permissionsResserrees()
{
    const fs::path fichier = chemin("registre.reg");
    QVERIFY(aide::ecrire(fichier, aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n")));
    // Mode 0644, readable by group and others.
    fs::permissions(fichier, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
    RegistreFichier registre(fichier);

    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    registre.ecrireTexte(*ouverture.cle, "NomBase", "x");
    registre.fermerCle(*ouverture.cle);
    // Rewriting the file brings it down to 0600, owner only.
    QCOMPARE(permissions(fichier), 0600);
}

// No GUI is needed; the .moc include is required because the Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestRegistreFichier)
#include "tst_registrefichier.moc"

/*
 * Checks the file-backed registry against symbolic links and text encodings. Each test function
 * works in a fresh temporary folder that init makes. Tests call RegistreFichier directly
 * (creerCle, ouvrirCle, ecrireTexte, lireValeur, fermerCle) or through ParametresRegistre. They
 * then check what the code under test left behind: the file's exact bytes, read back with the aide
 * helpers; where links point, with std::filesystem; and the text of the thrown exceptions. The
 * data functions feed rows through QTest columns, and the expected bytes are built with the same
 * helpers as the input, so the comparisons are on exact bytes.
 */
#include "settings/ErreurRegistre.h"
#include "settings/FormatReg.h"
#include "settings/ParametresRegistre.h"
#include "settings/RegistreFichier.h"
#include "tests/settings/AideRegistre.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// Key name given to creerCle and ouvrirCle, written without the HKEY_CURRENT_USER prefix that the
// file's section headers carry.
constexpr std::string_view cleCalendrino = "Software\\Calendrino";

// A text as Windows' registry editor exports it: CRLF line ends, UTF-16LE
// behind its byte order mark.
QByteArray exportWindows(const QString& lignes)
{
    // Plain LF-to-CRLF replacement; the inputs here hold only LF, so no CR is doubled.
    QString crlf = lignes;
    crlf.replace(u"\n"_s, u"\r\n"_s);
    QStringEncoder encodeur(QStringEncoder::Utf16LE);
    // The byte order mark is prepended by hand because the encoder is built with default flags,
    // which do not write one.
    return QByteArray("\xFF\xFE") + QByteArray(encodeur(crlf));
}

// Bare encoding with no byte order mark; rows that need a mark add it themselves, and the rows
// "sans marque" rely on its absence.
QByteArray encode(QStringEncoder::Encoding encodage, const QString& texte)
{
    QStringEncoder encodeur(encodage);
    return encodeur(texte);
}

// stat follows links, so on a link this gives the target's inode; comparing inodes tells a file
// replaced by rename from one rewritten in place.
ino_t inode(const fs::path& chemin)
{
    // Zero-initialised so no field is left indeterminate when stat fails.
    struct stat etat
    {
    };
    // 0 when stat fails.
    return ::stat(chemin.c_str(), &etat) == 0 ? etat.st_ino : 0;
}

// The first line regedit writes and the blank line after it; shared by the export, the rewrite
// rows and the encoding rows.
const QString entete = u"Windows Registry Editor Version 5.00\n\n"_s;

// A regedit export of the program's and the host's keys, with the kinds of
// values it holds.
const QString exportRegedit =
    entete + u"[HKEY_CURRENT_USER\\Software\\Calendrino]\n"
             "\"NomBase\"=\"C:\\\\Généalogie\\\\« Dupré » \\\"copie\\\"\\\\日本 🌳.fdb\"\n"
             "\"NumDossier\"=\"7\"\n"
             "\"NomDossier\"=\"Famille Lefèvre\"\n"
             "\"NaissanceTous\"=\"-1\"\n"
             "\"MariagesTous\"=\"1\"\n"
             "\"DecesDepuis\"=\"110\"\n"
             "\"Fenetre\"=dword:0000002a\n"
             "\"Chemin\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,5c,00,61,00,2e,00,66,00,64,\\\n"
             "  00,62,00,00,00\n\n"
             "[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n"
             "\"PathFileNameBdd\"=\"D:\\\\Données\\\\GENOVERA.FDB\"\n\n"
             "[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n"
             "\"LastNumDossier\"=\"12\"\n\n"_s;

} // namespace

// The registry file under real conditions: a symbolic link at its path (as
// dotfile managers make), at its lock's path, and the exports of Windows'
// registry editor in UTF-16LE.
class TestLiensEtEncodages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function, so resetting the pointer deletes the previous
    // temporary folder and each test starts in an empty one.
    void init();

    void lienGardeApresEnregistrement_data();
    void lienGardeApresEnregistrement();
    void verrouQuiEstUnLien_data();
    void verrouQuiEstUnLien();
    void boucleDeLiens();
    void exportWindowsLu();
    void exportWindowsReecrit_data();
    void exportWindowsReecrit();
    void autreEncodageRefuse_data();
    void autreEncodageRefuse();
    void utf16Endommage_data();
    void utf16Endommage();
    void parentSansCasse_data();
    void parentSansCasse();

private:
    // Joins a relative name to the current temporary folder; it is valid only after init has run.
    fs::path chemin(const char* nom) const
    {
        return fs::path(m_dossier->path().toStdString()) / nom;
    }

    // Held by pointer so init can replace it; QTemporaryDir removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestLiensEtEncodages::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

void TestLiensEtEncodages::lienGardeApresEnregistrement_data()
{
    QTest::addColumn<QString>("forme");

    // Each form names how the link in config reaches the target in depot.
    QTest::newRow("lien absolu") << u"absolu"_s;
    QTest::newRow("lien relatif") << u"relatif"_s;
    QTest::newRow("lien vers un lien") << u"chaine"_s;
    // A dangling link: its target does not exist yet, and the save has to create it through the
    // link.
    QTest::newRow("lien dont la cible reste à créer") << u"pendant"_s;
}

// The save replaces the link's target, by a new file made in the target's
// folder and renamed over it; the link stays as it was, and nothing is made
// beside it.
void TestLiensEtEncodages::lienGardeApresEnregistrement()
{
    QFETCH(QString, forme);

    // The link and its target live in separate trees, so the relative form must climb out with
    // ../.. before descending.
    fs::create_directories(chemin("depot/calendrino"));
    fs::create_directories(chemin("config/calendrino"));
    const fs::path cible = chemin("depot/calendrino/registre.reg");
    const fs::path lien = chemin("config/calendrino/registre.reg");
    // A second name for the target as it was, so that the file that replaced
    // it can be told from a file written in place.
    const fs::path ancien = chemin("depot/ancien.reg");
    const std::string contenuAncien =
        aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"ancien\"\n\n");
    // The dangling form gets neither a target nor a second name, since there is nothing to keep.
    if (forme != u"pendant"_s) {
        QVERIFY(aide::ecrire(cible, contenuAncien));
        // The hard link keeps the old inode reachable after the target is replaced, so both its
        // inode and its bytes can be checked.
        fs::create_hard_link(cible, ancien);
    }
    if (forme == u"relatif"_s) {
        // Resolved from the link's own folder, config/calendrino.
        fs::create_symlink("../../depot/calendrino/registre.reg", lien);
    } else if (forme == u"chaine"_s) {
        fs::create_symlink(cible, chemin("config/intermediaire.reg"));
        // Two hops: the link points relatively to config/intermediaire.reg, which points
        // absolutely to the target.
        fs::create_symlink("../intermediaire.reg", lien);
    } else {
        fs::create_symlink(cible, lien);
    }
    // The link's own text, read before the save, to prove the save does not rewrite the link.
    const fs::path pointeAvant = fs::read_symlink(lien);

    RegistreFichier registre(lien);
    // Field order follows the file's value order: NomBase, NumDossier, NomDossier, NaissanceTous,
    // MariagesTous, DecesDepuis.
    ParametresRegistre(registre).EnregistrerParametres(Parametres{"nouveau", "2", "F", 0, 1, 5});

    QVERIFY(fs::is_symlink(lien));
    QCOMPARE(fs::read_symlink(lien), pointeAvant);
    // symlink_status, so the target must itself be a regular file and not one more link.
    QVERIFY(fs::is_regular_file(fs::symlink_status(cible)));
    if (forme != u"pendant"_s) {
        // A different inode shows the target was renamed over; the untouched bytes under the old
        // name show nothing was written into it.
        QVERIFY(inode(cible) != inode(ancien));
        QCOMPARE(aide::octets(aide::lire(ancien).value_or("")), aide::octets(contenuAncien));
    }
    // The fallback "absent" makes a missing target fail the comparison rather than compare as
    // empty.
    QCOMPARE(aide::octets(aide::lire(cible).value_or("absent")),
             aide::octets(aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n"
                                           "\"NomBase\"=\"nouveau\"\n\"NumDossier\"=\"2\"\n"
                                           "\"NomDossier\"=\"F\"\n\"NaissanceTous\"=\"0\"\n"
                                           "\"MariagesTous\"=\"1\"\n\"DecesDepuis\"=\"5\"\n\n")));
    // The lock and the temporary file belong next to the resolved target. The temporary file must
    // be gone once it has been renamed, while the lock file is expected to remain.
    QVERIFY(fs::exists(chemin("depot/calendrino/registre.reg.verrou")));
    QVERIFY(!fs::exists(chemin("depot/calendrino/registre.reg.nouveau")));
    // symlink_status, so even a dangling link left at the link's folder would count as present.
    QVERIFY(!fs::exists(fs::symlink_status(chemin("config/calendrino/registre.reg.verrou"))));
    QVERIFY(!fs::exists(fs::symlink_status(chemin("config/calendrino/registre.reg.nouveau"))));
    // Reloading through the same link must give back what was saved.
    QCOMPARE(ParametresRegistre(registre).ChargerParametres(),
             (Parametres{"nouveau", "2", "F", 0, 1, 5}));
}

void TestLiensEtEncodages::verrouQuiEstUnLien_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("cibleExiste");

    // Each operation is tried against a dangling link and against a link to an existing file.
    QTest::newRow("écriture, lien pendant") << u"ecrire"_s << false;
    QTest::newRow("écriture, lien vers un fichier") << u"ecrire"_s << true;
    QTest::newRow("lecture, lien pendant") << u"lire"_s << false;
    QTest::newRow("lecture, lien vers un fichier") << u"lire"_s << true;
}

// A link at the lock's name is never followed: the operation fails, saying
// so, and neither the link's target nor the registry file is touched.
void TestLiensEtEncodages::verrouQuiEstUnLien()
{
    QFETCH(QString, operation);
    QFETCH(bool, cibleExiste);

    const fs::path fichier = chemin("registre.reg");
    const fs::path verrou = chemin("registre.reg.verrou");
    const fs::path cible = chemin("ailleurs.txt");
    const std::string avant =
        aide::fichierReg("[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"a\"\n\n");
    QVERIFY(aide::ecrire(fichier, avant));
    if (cibleExiste)
        QVERIFY(aide::ecrire(cible, "à garder"));
    RegistreFichier registre(fichier);
    // The key is opened before the lock is swapped for a link, so the failure comes from the lock
    // and not from opening.
    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    // Opening the key may have left a real lock file; it is removed so create_symlink does not
    // fail on an existing name.
    fs::remove(verrou);
    fs::create_symlink(cible, verrou);

    // Compared with endsWith, so the message may carry a prefix before this text.
    const QString attendu =
        u"ouverture du fichier de verrou « %1 » impossible : c'est un lien "
        u"symbolique, qu'un verrou ne suit jamais"_s.arg(QString::fromStdString(verrou.string()));
    try {
        if (operation == u"ecrire"_s)
            registre.ecrireTexte(*ouverture.cle, "NomBase", "b");
        else
            registre.lireValeur(*ouverture.cle, "NomBase");
        // Reached only if neither call threw.
        QFAIL("verrou suivi");
    } catch (const ErreurRegistre& e) {
        QVERIFY2(QString::fromUtf8(e.what()).endsWith(attendu), e.what());
    }
    // The key opened before the failure still has to be closed by the caller.
    registre.fermerCle(*ouverture.cle);

    QVERIFY(fs::is_symlink(verrou));
    // In the dangling case the target must still not exist, which shows the lock was not created
    // through the link.
    QCOMPARE(fs::exists(cible), cibleExiste);
    if (cibleExiste)
        QCOMPARE(aide::octets(aide::lire(cible).value_or("")), QByteArray("à garder"));
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), aide::octets(avant));
}

// Two links pointing at each other; opening must fail with the system's loop error instead of
// following them forever.
void TestLiensEtEncodages::boucleDeLiens()
{
    const fs::path fichier = chemin("registre.reg");
    fs::create_symlink("autre.reg", fichier);
    fs::create_symlink("registre.reg", chemin("autre.reg"));
    RegistreFichier registre(fichier);

    try {
        registre.ouvrirCle(cleCalendrino);
        QFAIL("boucle de liens suivie");
    } catch (const ErreurFichierRegistre& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(u"trop de liens symboliques"_s), e.what());
    }
}

// The settings and the host's keys of a regedit export, and the file is not rewritten.
void TestLiensEtEncodages::exportWindowsLu()
{
    const fs::path fichier = chemin("registre.reg");
    const QByteArray avant = exportWindows(exportRegedit);
    // The BOM and CRLF bytes are written as they are, through a std::string.
    QVERIFY(aide::ecrire(fichier, aide::texte(avant)));
    RegistreFichier registre(fichier);
    const ParametresRegistre store(registre);

    QCOMPARE(store.ChargerParametres(),
             (Parametres{"C:\\Généalogie\\« Dupré » \"copie\"\\日本 🌳.fdb", "7", "Famille Lefèvre",
                         -1, 1, 110}));
    // The host's fallback comes from the Path and Last keys of the export; the last field keeps
    // its default.
    QCOMPARE(store.LireRepliHote(), (RepliHote{"D:\\Données\\GENOVERA.FDB", "12"}));
    // Reading must leave the file byte for byte, keeping its mark and its CRLF line ends.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), avant);
}

void TestLiensEtEncodages::exportWindowsReecrit_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendu");

    QString apres = exportRegedit;
    // Only the NumDossier line differs in the expected text; the new value needs a surrogate pair
    // in UTF-16.
    apres.replace(u"\"NumDossier\"=\"7\""_s, u"\"NumDossier\"=\"8 ẞ 🌳\""_s);
    QTest::newRow("export de regedit") << exportWindows(exportRegedit) << apres;
    // UTF-16 with LF line ends, as a conversion tool may leave it.
    const QString cle = u"[HKEY_CURRENT_USER\\Software\\Calendrino]\n"_s;
    // The input has LF line ends, but the test wraps the expected text in exportWindows, so the
    // rewrite is expected to use CRLF anyway.
    QTest::newRow("UTF-16LE à fins de ligne LF")
        << QByteArray("\xFF\xFE") +
               encode(QStringEncoder::Utf16LE, entete + cle + u"\"NumDossier\"=\"7\"\n\n"_s)
        << entete + cle + u"\"NumDossier\"=\"8 ẞ 🌳\"\n\n"_s;
}

// A store read as UTF-16LE is written back as UTF-16LE, behind its byte order
// mark, with CRLF line ends; only the value written changes.
void TestLiensEtEncodages::exportWindowsReecrit()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendu);

    const fs::path fichier = chemin("registre.reg");
    QVERIFY(aide::ecrire(fichier, aide::texte(contenu)));
    RegistreFichier registre(fichier);

    const Ouverture ouverture = registre.creerCle(cleCalendrino);
    QVERIFY(ouverture.cle);
    // The single write goes through the full cycle of reading, re-encoding and saving the whole
    // file.
    registre.ecrireTexte(*ouverture.cle, "NumDossier", "8 ẞ 🌳");
    registre.fermerCle(*ouverture.cle);

    // exportWindows adds the mark and turns LF into CRLF, which sets the exact bytes each row must
    // produce.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), exportWindows(attendu));
}

void TestLiensEtEncodages::autreEncodageRefuse_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("encodage");

    const QString texte = entete + u"[HKEY_CURRENT_USER\\Software\\Calendrino]\n"_s;
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF") + encode(QStringEncoder::Utf16BE, texte)
                              << u"UTF-16BE"_s;
    // This mark begins with the same two bytes as the UTF-16LE mark, so the reader has to look at
    // four bytes before taking the file for UTF-16LE.
    QTest::newRow("UTF-32LE") << QByteArray("\xFF\xFE\0\0", 4) +
                                     encode(QStringEncoder::Utf32LE, texte)
                              << u"UTF-32LE"_s;
    QTest::newRow("UTF-32BE") << QByteArray("\0\0\xFE\xFF", 4) +
                                     encode(QStringEncoder::Utf32BE, texte)
                              << u"UTF-32BE"_s;
    // With no mark at all, the encoding has to be recognised from the bytes themselves, and it
    // must still be refused.
    QTest::newRow("UTF-16LE sans marque")
        << encode(QStringEncoder::Utf16LE, texte) << u"UTF-16LE sans marque d'ordre des octets"_s;
    QTest::newRow("UTF-16BE sans marque")
        << encode(QStringEncoder::Utf16BE, texte) << u"UTF-16BE sans marque d'ordre des octets"_s;
}

// Named with the encodings accepted, for every operation; the file stays as it is.
void TestLiensEtEncodages::autreEncodageRefuse()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, encodage);

    const fs::path fichier = chemin("registre.reg");
    QVERIFY(aide::ecrire(fichier, aide::texte(contenu)));
    RegistreFichier registre(fichier);
    const QString attendu =
        u"Fichier de registre « %1 » illisible : encodage %2 non pris en charge ; encodages "
        u"acceptés : UTF-8, et UTF-16LE avec sa marque d'ordre des octets (export de l'Éditeur "
        u"du Registre)"_s.arg(QString::fromStdString(fichier.string()), encodage);

    // The read path runs first, then the write path; both must throw the same full message,
    // compared exactly.
    for (const bool ecriture : {false, true}) {
        try {
            if (ecriture)
                ParametresRegistre(registre).EnregistrerParametres(Parametres{});
            else
                registre.ouvrirCle(cleCalendrino);
            QFAIL("encodage accepté");
        } catch (const ErreurFichierRegistre& e) {
            QCOMPARE(QString::fromUtf8(e.what()), attendu);
        }
    }
    // Even the attempted save must leave the bytes as they were.
    QCOMPARE(aide::octets(aide::lire(fichier).value_or("")), contenu);
}

void TestLiensEtEncodages::utf16Endommage_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("raison");

    // debut stops inside the NomBase string; fin closes the quote with CRLF. The file's lines are
    // then the header (1), a blank line (2), the section (3) and the value (4).
    const QByteArray debut =
        exportWindows(entete + u"[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"a"_s);
    const QByteArray fin = encode(QStringEncoder::Utf16LE, u"\"\r\n"_s);
    QTest::newRow("octet seul à la fin") << debut + fin + "\x41" << 5 << u"UTF-16LE"_s;
    QTest::newRow("demi-paire de substitution")
        << debut + QByteArray("\x3c\xd8", 2) + fin << 4 << u"UTF-16LE"_s;
    QTest::newRow("seconde moitié seule")
        << debut + QByteArray("\x33\xdf", 2) + fin << 4 << u"UTF-16LE"_s;
    QTest::newRow("caractère nul")
        << debut + QByteArray("\0\0", 2) + fin << 4 << u"caractère nul"_s;
}

void TestLiensEtEncodages::utf16Endommage()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, ligne);
    QFETCH(QString, raison);

    try {
        // The parser is called directly on the bytes, with no file or lock involved.
        lireFormatReg(aide::texte(contenu));
        QFAIL("texte accepté");
    } catch (const ErreurFormatReg& e) {
        QCOMPARE(e.ligne(), ligne);
        // contains, so the reason may say more than the word given in the row.
        QVERIFY2(QString::fromStdString(e.raison()).contains(raison), e.what());
    }
}

void TestLiensEtEncodages::parentSansCasse_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<bool>("existe");

    // Upper-cased, "ſ" and "ı" become "S" and "I", one byte shorter in UTF-8.
    QTest::newRow("clé elle-même") << QByteArray("SOFTWARE\\SOFT\\ITEM") << true;
    // The parent keys have no section of their own in the file, yet they must be found, in any
    // case.
    QTest::newRow("parent") << QByteArray("software\\SOFT") << true;
    QTest::newRow("grand-parent") << QByteArray("SOFTWARE") << true;
    // A prefix of a component's name must not match the whole component.
    QTest::newRow("début de nom") << QByteArray("Software\\SO") << false;
    // Deeper than any key in the file, so nothing is found.
    QTest::newRow("plus long que la clé") << QByteArray("Software\\ſoft\\ıtem\\x") << false;
}

void TestLiensEtEncodages::parentSansCasse()
{
    QFETCH(QByteArray, cle);
    QFETCH(bool, existe);

    const fs::path fichier = chemin("registre.reg");
    // Only the leaf key has a section, and its names use the dotless i and the long s.
    QVERIFY(aide::ecrire(fichier, aide::fichierReg("[HKEY_CURRENT_USER\\Software\\ſoft\\ıtem]\n")));
    RegistreFichier registre(fichier);
    // ouvrirCle does not create keys; a missing key comes back as an empty cle.
    const Ouverture ouverture = registre.ouvrirCle(aide::texte(cle));
    QCOMPARE(ouverture.cle.has_value(), existe);
    if (ouverture.cle)
        registre.fermerCle(*ouverture.cle);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLiensEtEncodages)
#include "tst_liensetencodages.moc"

/*
 * Tests ParametresRegistre over a RegistreFichier placed in a fresh temporary folder. Most tests
 * wrap the file in RegistreEspion: its journal records each call as a line, clesOuvertes counts
 * keys still open, ecritures() lists the writing calls, and ecritureEnEchec makes the write of one
 * named value fail. Each test seeds the file with aide::fichierReg and aide::ecrire, runs one
 * store operation, then checks the returned settings, the journal and the file's exact bytes. When
 * single values matter, the file is parsed again with lireFormatReg. The data functions give the
 * raw value lines, the expected Parametres or RepliHote, and whether the load must repair.
 */
#include "settings/ErreurRegistre.h"
#include "settings/FormatReg.h"
#include "settings/ParametresRegistre.h"
#include "settings/RegistreFichier.h"
#include "tests/settings/AideRegistre.h"
#include "tests/settings/RegistreEspion.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// The 32-bit bounds show the full DecesDepuis range round-trips, while one past the maximum is
// refused.
constexpr auto minimum = std::numeric_limits<std::int32_t>::min();
constexpr auto maximum = std::numeric_limits<std::int32_t>::max();

// The program's section header, put in front of the value lines of most rows.
const char* const sectionCalendrino = "[HKEY_CURRENT_USER\\Software\\Calendrino]\n";

// Builds Parametres with typed arguments; the order matches the six values as they are written in
// the file.
Parametres parametres(const char* nomBase, const char* numDossier, const char* nomDossier,
                      std::int32_t naissance, std::int32_t mariages, std::int32_t deces)
{
    return Parametres{nomBase, numDossier, nomDossier, naissance, mariages, deces};
}

} // namespace

// The settings store over a real registry file: the cases that matter of
// loading, saving, repairing the numbers and falling back on the host
// program's keys.
class TestParametresRegistre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void premierLancement();
    void chargement_data();
    void chargement();
    // Reuses the load rows; lectureSeule never fetches the repare column.
    void lectureSeule_data() { chargement_data(); }
    void lectureSeule();
    void lectureSeuleSansFichier();
    void texteDAutreType_data();
    void texteDAutreType();
    void chargementDUnFichierEndommage();
    void allerRetour_data();
    void allerRetour();
    void ordreDesEcritures();
    void echecDEcriture_data();
    void echecDEcriture();
    void cleImpossibleACreer_data();
    void cleImpossibleACreer();
    void lireRepliHote_data();
    void lireRepliHote();
    void ecrireRepliHote_data();
    void ecrireRepliHote();

private:
    fs::path fichier() const { return fs::path(m_dossier->path().toStdString()) / "registre.reg"; }
    // A missing file reads as "(absent)", so a comparison fails instead of matching an empty
    // string.
    std::string contenu() const { return aide::lire(fichier()).value_or("(absent)"); }
    // The string values of the program's key, as the file now holds them.
    std::string valeur(const char* nom) const;

    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestParametresRegistre::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

std::string TestParametresRegistre::valeur(const char* nom) const
{
    // Parses the whole file again on each call, so it sees what is on disk, not what the store
    // holds.
    const Ruche ruche = lireFormatReg(contenu());
    const ValeurStockee* v = ruche.valeur("Software\\Calendrino", nom);
    if (!v)
        return "(absente)";
    if (v->type != TypeValeur::Texte)
        return std::string("(").append(nomTypeValeur(v->type)).append(")");
    return v->texte;
}

// Nothing stored yet: the key is created, the three numbers stored as "0",
// the three texts left absent.
void TestParametresRegistre::premierLancement()
{
    // Calls go through the wrapper to the real file, so the journal and the bytes describe the
    // same run.
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);

    const Parametres charges = ParametresRegistre(registre).ChargerParametres();

    // Parametres{} stands for empty texts and zero numbers.
    QCOMPARE(charges, Parametres{});
    QCOMPARE(aide::octets(contenu()),
             aide::octets(aide::lire(aide::fixture("premier-lancement.reg")).value_or("")));
    // The reads stop at the first bad number: NaissanceTous is absent, so MariagesTous and
    // DecesDepuis are never read. One write stores all three zeros before the key is closed.
    QCOMPARE(
        registre.journal,
        QStringList({u"creer Software\\Calendrino"_s, u"lire NomBase"_s, u"lire NumDossier"_s,
                     u"lire NomDossier"_s, u"lire NaissanceTous"_s,
                     u"ecrire NaissanceTous=0, MariagesTous=0, DecesDepuis=0"_s, u"fermer"_s}));
}

void TestParametresRegistre::chargement_data()
{
    // Values are raw right-hand sides, so rows can supply quoted strings, dwords or nothing at
    // all.
    QTest::addColumn<QByteArray>("valeurs"); // lines of the program's key
    QTest::addColumn<Parametres>("attendus");
    QTest::addColumn<bool>("repare");

    const QByteArray textes(
        "\"NomBase\"=\"C:\\\\base.fdb\"\n\"NumDossier\"=\"2\"\n\"NomDossier\"=\"Famille\"\n");
    // The three texts are the same in every row that uses textes, so only the numbers vary.
    const auto avecTextes = [](std::int32_t n, std::int32_t m, std::int32_t d) {
        return parametres("C:\\base.fdb", "2", "Famille", n, m, d);
    };
    // Builds the three number lines from raw right-hand sides, so a row can pass "\"x\"" or
    // dword:... as it stands.
    const auto nombres = [&](const char* n, const char* m, const char* d) {
        return textes + "\"NaissanceTous\"=" + n + "\n\"MariagesTous\"=" + m +
               "\n\"DecesDepuis\"=" + d + "\n";
    };

    QTest::newRow("valeurs correctes")
        << nombres("\"1\"", "\"0\"", "\"10\"") << avecTextes(1, 0, 10) << false;
    // One bad value among good ones still resets all three to 0.
    QTest::newRow("1, x et 5") << nombres("\"1\"", "\"x\"", "\"5\"") << avecTextes(0, 0, 0) << true;
    // Together with the rows at -2 and -1, these rows give the accepted birth selection as -1, 0
    // and 1; marriages at 2 is refused the same way.
    QTest::newRow("naissances à 2")
        << nombres("\"2\"", "\"0\"", "\"0\"") << avecTextes(0, 0, 0) << true;
    QTest::newRow("naissances à -2")
        << nombres("\"-2\"", "\"1\"", "\"7\"") << avecTextes(0, 0, 0) << true;
    QTest::newRow("naissances à -1")
        << nombres("\"-1\"", "\"-1\"", "\"0\"") << avecTextes(-1, -1, 0) << false;
    QTest::newRow("mariages à 2") << nombres("\"1\"", "\"2\"", "\"0\"") << avecTextes(0, 0, 0)
                                  << true;
    // DecesDepuis accepts any signed 32-bit value, including negatives and the minimum.
    QTest::newRow("décès à 5000") << nombres("\"0\"", "\"0\"", "\"5000\"") << avecTextes(0, 0, 5000)
                                  << false;
    QTest::newRow("décès à -3") << nombres("\"0\"", "\"1\"", "\"-3\"") << avecTextes(0, 1, -3)
                                << false;
    QTest::newRow("décès au minimum")
        << nombres("\"1\"", "\"1\"", "\"-2147483648\"") << avecTextes(1, 1, minimum) << false;
    // 2147483648 overflows int32 and is treated as invalid, not clamped.
    QTest::newRow("décès au-delà de 32 bits")
        << nombres("\"1\"", "\"1\"", "\"2147483648\"") << avecTextes(0, 0, 0) << true;
    // Empty text, a decimal point, a leading blank and a plus sign are each refused, so the text
    // must be plain decimal digits with an optional minus.
    QTest::newRow("décès vide") << nombres("\"1\"", "\"1\"", "\"\"") << avecTextes(0, 0, 0) << true;
    QTest::newRow("décès décimal")
        << nombres("\"1\"", "\"1\"", "\"2.5\"") << avecTextes(0, 0, 0) << true;
    QTest::newRow("blanc devant") << nombres("\" 1\"", "\"1\"", "\"3\"") << avecTextes(0, 0, 0)
                                  << true;
    QTest::newRow("signe plus") << nombres("\"+1\"", "\"1\"", "\"3\"") << avecTextes(0, 0, 0)
                                << true;
    // A number stored as a dword is repaired like a bad string, whereas a text stored as a dword
    // makes the load throw.
    QTest::newRow("décès de type nombre")
        << nombres("\"1\"", "\"1\"", "dword:00000005") << avecTextes(0, 0, 0) << true;
    QTest::newRow("mariages absent") << textes + "\"NaissanceTous\"=\"1\"\n\"DecesDepuis\"=\"3\"\n"
                                     << avecTextes(0, 0, 0) << true;
    // Missing texts load as empty and cause no repair.
    QTest::newRow("textes absents")
        << QByteArray("\"NaissanceTous\"=\"1\"\n\"MariagesTous\"=\"1\"\n\"DecesDepuis\"=\"4\"\n")
        << parametres("", "", "", 1, 1, 4) << false;
    QTest::newRow("accents")
        << QByteArray("\"NomBase\"=\"C:\\\\Généalogie\\\\Données à Besançon\\\\base.fdb\"\n"
                      "\"NomDossier\"=\"Famille Lefèvre\"\n") +
               "\"NaissanceTous\"=\"0\"\n\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"0\"\n"
        << parametres("C:\\Généalogie\\Données à Besançon\\base.fdb", "", "Famille Lefèvre", 0, 0,
                      0)
        << false;
    // Value names are matched without regard to case.
    QTest::newRow("noms dans une autre casse")
        << QByteArray("\"NOMBASE\"=\"b\"\n\"naissancetous\"=\"1\"\n"
                      "\"MARIAGESTOUS\"=\"1\"\n\"decesdepuis\"=\"9\"\n")
        << parametres("b", "", "", 1, 1, 9) << false;
}

// A bad number resets all three to 0 and stores "0" for them; the texts
// keep what was read; good values are not rewritten.
void TestParametresRegistre::chargement()
{
    QFETCH(QByteArray, valeurs);
    QFETCH(Parametres, attendus);
    QFETCH(bool, repare);

    // Kept as text so a load that needs no repair can be checked to leave the file byte for byte.
    const std::string avant = aide::fichierReg(sectionCalendrino + aide::texte(valeurs));
    QVERIFY(aide::ecrire(fichier(), avant));
    RegistreFichier registre(fichier());

    QCOMPARE(ParametresRegistre(registre).ChargerParametres(), attendus);

    if (!repare) {
        QCOMPARE(aide::octets(contenu()), aide::octets(avant));
        return;
    }
    // Each number is stored back as the string "0", not as a dword, or valeur would return a type
    // marker.
    for (const char* nom : {"NaissanceTous", "MariagesTous", "DecesDepuis"})
        QCOMPARE(aide::octets(valeur(nom)), QByteArray("0"));
    // The texts are compared with those parsed from the original file, so a repair that dropped or
    // changed them would show; an absent text must stay absent.
    const Ruche ruche = lireFormatReg(avant);
    for (const char* nom : {"NomBase", "NumDossier", "NomDossier"}) {
        const ValeurStockee* lue = ruche.valeur("Software\\Calendrino", nom);
        QCOMPARE(aide::octets(valeur(nom)), aide::octets(lue ? lue->texte : "(absente)"));
    }
}

// The same values, from a store that is only read: the repair's zeros reach
// the caller, and the file stays as it was.
void TestParametresRegistre::lectureSeule()
{
    QFETCH(QByteArray, valeurs);
    QFETCH(Parametres, attendus);

    const std::string avant = aide::fichierReg(sectionCalendrino + aide::texte(valeurs));
    QVERIFY(aide::ecrire(fichier(), avant));
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);

    // LireParametres applies the same repair in memory but must not write, create a key or leave
    // one open.
    QCOMPARE(ParametresRegistre(registre).LireParametres(), attendus);
    QCOMPARE(aide::octets(contenu()), aide::octets(avant));
    QCOMPARE(registre.ecritures().filter(u"ecrire"_s), QStringList());
    QCOMPARE(registre.journal.filter(u"creer"_s), QStringList());
    QCOMPARE(registre.clesOuvertes, 0);
}

// Nothing stored: empty texts and zeros, and no file is made.
void TestParametresRegistre::lectureSeuleSansFichier()
{
    RegistreFichier registre(fichier());
    QCOMPARE(ParametresRegistre(registre).LireParametres(), Parametres{});
    QVERIFY(!fs::exists(fichier()));
    // The folder must be empty, so not even a lock file is created when nothing is stored.
    QCOMPARE(QDir(m_dossier->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestParametresRegistre::texteDAutreType_data()
{
    QTest::addColumn<QByteArray>("nom");

    QTest::newRow("NomBase") << QByteArray("NomBase");
    QTest::newRow("NumDossier") << QByteArray("NumDossier");
    QTest::newRow("NomDossier") << QByteArray("NomDossier");
}

// The load fails naming the value; the bad numbers stored with it are not
// repaired, since the load stopped before them.
void TestParametresRegistre::texteDAutreType()
{
    QFETCH(QByteArray, nom);

    std::string valeurs = sectionCalendrino;
    // The text value is stored as a dword, and the bad NaissanceTous after it would be repaired if
    // the load went on. The unchanged bytes prove the load stopped first.
    valeurs.append("\"").append(aide::texte(nom)).append("\"=dword:00000003\n");
    valeurs.append("\"NaissanceTous\"=\"x\"\n");
    const std::string avant = aide::fichierReg(valeurs);
    QVERIFY(aide::ecrire(fichier(), avant));
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);

    try {
        ParametresRegistre(registre).ChargerParametres();
        QFAIL("chargé malgré une valeur de type nombre");
    } catch (const ErreurTypeRegistre& e) {
        QCOMPARE(
            QString::fromUtf8(e.what()),
            u"La valeur « %1 » du registre est de type REG_DWORD au lieu d'une chaîne (REG_SZ)"_s
                .arg(QString::fromUtf8(nom)));
    }
    // The key is closed even though the load threw.
    QCOMPARE(registre.clesOuvertes, 0);
    QCOMPARE(aide::octets(contenu()), aide::octets(avant));
}

void TestParametresRegistre::chargementDUnFichierEndommage()
{
    // The value line stops inside an unterminated string, so the file cannot be parsed. The load
    // must throw and must not rewrite the file.
    const std::string avant =
        aide::fichierReg(sectionCalendrino + std::string("\"NomBase\"=\"C:\\\\Donn"));
    QVERIFY(aide::ecrire(fichier(), avant));
    RegistreFichier registre(fichier());

    QVERIFY_THROWS_EXCEPTION(ErreurFichierRegistre,
                             ParametresRegistre(registre).ChargerParametres());
    QCOMPARE(aide::octets(contenu()), aide::octets(avant));
}

void TestParametresRegistre::allerRetour_data()
{
    QTest::addColumn<Parametres>("enregistres");
    QTest::addColumn<QByteArray>("decesStocke");

    QTest::newRow("-1, -1 et le minimum")
        << parametres("C:\\base.fdb", "1", "Famille", -1, -1, minimum) << QByteArray("-2147483648");
    QTest::newRow("1, 1 et le maximum")
        << parametres("C:\\base.fdb", "12", "Famille", 1, 1, maximum) << QByteArray("2147483647");
    QTest::newRow("zéros et textes vides") << parametres("", "", "", 0, 0, 0) << QByteArray("0");
    QTest::newRow("accents et guillemets")
        << parametres("C:\\Généalogie\\« Dupré » \"copie\"\\base.fdb", "7",
                      "Famille Lefèvre-Garçon", 0, 1, 110)
        << QByteArray("110");
    QTest::newRow("chemin de serveur")
        << parametres("serveur:/var/lib/firebird/base.fdb", "99", "Ÿ œ æ", 1, 0, -5)
        << QByteArray("-5");
    // A CRLF inside a value must survive escaping and come back unchanged.
    QTest::newRow("nom sur deux lignes")
        << parametres("base.fdb", "3", "ligne 1\r\nligne 2", 0, 0, 1000) << QByteArray("1000");
}

// What is saved loads back the same, and loading it writes nothing.
void TestParametresRegistre::allerRetour()
{
    QFETCH(Parametres, enregistres);
    QFETCH(QByteArray, decesStocke);

    RegistreFichier registre(fichier());
    const ParametresRegistre store(registre);
    store.EnregistrerParametres(enregistres);
    // Snapshot taken after the save, so the check below shows that the load writes nothing.
    const std::string apresEnregistrement = contenu();

    QCOMPARE(store.ChargerParametres(), enregistres);
    QCOMPARE(aide::octets(valeur("DecesDepuis")), decesStocke);
    QCOMPARE(aide::octets(contenu()), aide::octets(apresEnregistrement));
}

void TestParametresRegistre::ordreDesEcritures()
{
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);

    ParametresRegistre(registre).EnregistrerParametres(
        parametres("C:\\b.fdb", "4", "Famille", -1, 1, -7));

    // Saving opens the key, writes all six values in one call and closes it, with no reads.
    QCOMPARE(registre.journal,
             QStringList({u"creer Software\\Calendrino"_s,
                          u"ecrire NomBase=C:\\b.fdb, NumDossier=4, NomDossier=Famille, "
                          u"NaissanceTous=-1, MariagesTous=1, DecesDepuis=-7"_s,
                          u"fermer"_s}));
    QCOMPARE(aide::octets(contenu()),
             aide::octets(aide::fichierReg(std::string(sectionCalendrino) +
                                           "\"NomBase\"=\"C:\\\\b.fdb\"\n\"NumDossier\"=\"4\"\n"
                                           "\"NomDossier\"=\"Famille\"\n\"NaissanceTous\"=\"-1\"\n"
                                           "\"MariagesTous\"=\"1\"\n\"DecesDepuis\"=\"-7\"\n\n")));
}

void TestParametresRegistre::echecDEcriture_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("enEchec");

    // enEchec is the value whose write the wrapper makes fail; each operation writes the value
    // named in its row.
    QTest::newRow("enregistrer, au nom du dossier") << u"enregistrer"_s << u"NomDossier"_s;
    QTest::newRow("enregistrer, au dernier") << u"enregistrer"_s << u"DecesDepuis"_s;
    // The fallback writes NomBase and NumDossier; the default filters write only the three
    // numbers.
    QTest::newRow("repli de l'hôte, au dossier") << u"repli"_s << u"NumDossier"_s;
    QTest::newRow("filtres par défaut, aux mariages") << u"filtres"_s << u"MariagesTous"_s;
    QTest::newRow("réparation au chargement") << u"charger"_s << u"NaissanceTous"_s;
}

// Each operation writes its values as one: when one of them fails, the
// error names it, none of the others is stored (the stored set stays whole)
// and the key is closed.
void TestParametresRegistre::echecDEcriture()
{
    QFETCH(QString, operation);
    QFETCH(QString, enEchec);

    // A set whose births selection needs the repair, so that loading writes.
    QVERIFY(aide::ecrire(fichier(),
                         aide::fichierReg(std::string(sectionCalendrino) +
                                          "\"NomBase\"=\"a.fdb\"\n\"NumDossier\"=\"2\"\n"
                                          "\"NomDossier\"=\"Avant\"\n\"NaissanceTous\"=\"x\"\n"
                                          "\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"9\"\n")));
    const std::string avant = contenu();
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);
    // Only the named value's write fails; the rest of the batch is given to the real file.
    registre.ecritureEnEchec = enEchec;
    const ParametresRegistre store(registre);

    try {
        if (operation == u"enregistrer"_s)
            store.EnregistrerParametres(parametres("b", "1", "F", 1, 1, 1));
        else if (operation == u"repli"_s)
            store.EcrireRepliHote("b", "1");
        else if (operation == u"filtres"_s)
            store.EcrireFiltresParDefaut();
        else
            store.ChargerParametres();
        QFAIL("aucune erreur d'écriture");
    } catch (const ErreurEcritureRegistre& e) {
        QCOMPARE(
            QString::fromUtf8(e.what()),
            u"Impossible d'écrire la valeur « %1 » dans le registre : plus de place sur le disque"_s
                .arg(enEchec));
    }

    QCOMPARE(registre.clesOuvertes, 0);
    QCOMPARE(registre.journal.last(), u"fermer"_s);
    // The entry just before fermer has to be the one write call, and it has to carry the failed
    // value.
    const QString ecriture = registre.journal.at(registre.journal.size() - 2);
    QVERIFY2(ecriture.startsWith(u"ecrire "_s) && ecriture.contains(enEchec + u'='),
             qPrintable(ecriture));
    // A single write call shows the operation sends all its values in one batch.
    QCOMPARE(registre.ecritures().filter(u"ecrire"_s).size(), 1);
    // The unchanged bytes show none of the batch's other values reached the file.
    QCOMPARE(aide::octets(contenu()), aide::octets(avant));
}

void TestParametresRegistre::cleImpossibleACreer_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("nommee");

    // The value named is the first one each operation writes. Loading finds nothing, so its first
    // write is the reset, which starts with NaissanceTous.
    QTest::newRow("charger") << u"charger"_s << u"NaissanceTous"_s;
    QTest::newRow("enregistrer") << u"enregistrer"_s << u"NomBase"_s;
    QTest::newRow("repli de l'hôte") << u"repli"_s << u"NomBase"_s;
    QTest::newRow("filtres par défaut") << u"filtres"_s << u"NaissanceTous"_s;
}

// The folder cannot be created (a file stands in its way): every read is
// empty, and the first write fails naming its value and the reason.
void TestParametresRegistre::cleImpossibleACreer()
{
    QFETCH(QString, operation);
    QFETCH(QString, nommee);

    // A regular file named config sits where the registry's folder would have to be created.
    const fs::path bloquant = fs::path(m_dossier->path().toStdString()) / "config";
    QVERIFY(aide::ecrire(bloquant, "un fichier"));
    // The registry path lies two levels below the blocking file, so creating its folder must fail.
    RegistreFichier registre(bloquant / "calendrino" / "registre.reg");
    const ParametresRegistre store(registre);

    try {
        if (operation == u"charger"_s)
            store.ChargerParametres();
        else if (operation == u"enregistrer"_s)
            store.EnregistrerParametres(parametres("b", "1", "F", 1, 1, 1));
        else if (operation == u"repli"_s)
            store.EcrireRepliHote("b", "1");
        else
            store.EcrireFiltresParDefaut();
        QFAIL("aucune erreur d'écriture");
    } catch (const ErreurEcritureRegistre& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 u"Impossible d'écrire la valeur « %1 » dans le registre : création du dossier « "
                 u"%2 » impossible : "
                 "un élément du chemin n'est pas un dossier"_s.arg(
                     nommee, QString::fromStdString((bloquant / "calendrino").string())));
    }
    // The file in the way must not be touched.
    QCOMPARE(aide::octets(aide::lire(bloquant).value_or("")), QByteArray("un fichier"));
}

void TestParametresRegistre::lireRepliHote_data()
{
    QTest::addColumn<QByteArray>("cles"); // sections of the host program
    QTest::addColumn<RepliHote>("attendu");

    const QByteArray chemin("[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n");
    const QByteArray dernier("[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n");
    const QByteArray cheminAccentue(
        "\"PathFileNameBdd\"=\"C:\\\\Généalogie\\\\Données\\\\GENOVERA.FDB\"\n");

    // Keys that are absent give empty texts, not an error.
    QTest::newRow("clés absentes") << QByteArray() << RepliHote{"", ""};
    QTest::newRow("deux valeurs") << chemin + cheminAccentue + "\n" + dernier +
                                         "\"LastNumDossier\"=\"12\"\n"
                                  << RepliHote{"C:\\Généalogie\\Données\\GENOVERA.FDB", "12"};
    QTest::newRow("clé du dossier absente")
        << chemin + cheminAccentue << RepliHote{"C:\\Généalogie\\Données\\GENOVERA.FDB", ""};
    QTest::newRow("clés sans valeurs") << chemin + "\n" + dernier << RepliHote{"", ""};
    // The folder is passed on as text, without checking that it is a number.
    QTest::newRow("dossier qui n'est pas un nombre")
        << chemin + cheminAccentue + "\n" + dernier + "\"LastNumDossier\"=\"abc\"\n"
        << RepliHote{"C:\\Généalogie\\Données\\GENOVERA.FDB", "abc"};
    // A value of the wrong type in either host key drops the whole fallback: the texts become ""
    // and "1", and the third field is false.
    QTest::newRow("dossier de type nombre")
        << chemin + cheminAccentue + "\n" + dernier + "\"LastNumDossier\"=dword:0000000c\n"
        << RepliHote{"", "1", false};
    QTest::newRow("chemin de type binaire")
        << chemin + "\"PathFileNameBdd\"=hex:43,3a\n\n" + dernier + "\"LastNumDossier\"=\"12\"\n"
        << RepliHote{"", "1", false};
    // Key paths and value names of the host are matched without regard to case.
    QTest::newRow("autre casse")
        << QByteArray("[HKEY_CURRENT_USER\\SOFTWARE\\GENOVERA\\PATH]\n\"pathfilenamebdd\"=\"b\"\n")
        << RepliHote{"b", ""};
}

// Read only: the host keys are opened for reading, closed, never written.
void TestParametresRegistre::lireRepliHote()
{
    QFETCH(QByteArray, cles);
    QFETCH(RepliHote, attendu);

    const std::string avant = aide::fichierReg(aide::texte(cles));
    QVERIFY(aide::ecrire(fichier(), avant));
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);

    QCOMPARE(ParametresRegistre(registre).LireRepliHote(), attendu);
    QCOMPARE(registre.clesOuvertes, 0);
    // No key creation appears among the writing calls, so the host keys were only opened for
    // reading.
    QVERIFY2(registre.ecritures().filter(u"creer"_s).isEmpty(),
             qPrintable(registre.journal.join(u", "_s)));
    QCOMPARE(aide::octets(contenu()), aide::octets(avant));
}

void TestParametresRegistre::ecrireRepliHote_data()
{
    QTest::addColumn<QByteArray>("avant");      // the program's key, if any
    QTest::addColumn<QByteArray>("hote");       // the host's keys
    QTest::addColumn<QByteArray>("apres");      // the program's key
    QTest::addColumn<QStringList>("ecritures"); // one line per write

    // A full set of the program's own values; its numbers are non-zero so a reset to 0 would show.
    const QByteArray reglages(
        "\"NomBase\"=\"ancienne.fdb\"\n\"NumDossier\"=\"5\"\n\"NomDossier\"=\"Famille\"\n"
        "\"NaissanceTous\"=\"1\"\n\"MariagesTous\"=\"1\"\n\"DecesDepuis\"=\"10\"\n");
    // The fallback writes the three numbers as 0 together with the host's values.
    const QByteArray zeros(
        "\"NaissanceTous\"=\"0\"\n\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"0\"\n");
    const QByteArray chemin(
        "[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n\"PathFileNameBdd\"=\"C:"
        "\\\\Généalogie\\\\G.FDB\"\n");
    const QByteArray hote(
        chemin + "\n[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n\"LastNumDossier\"=\"3\"\n");
    const QByteArray hoteNombre(
        "[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n\"PathFileNameBdd\"=\"C:\\\\G.FDB\"\n\n"
        "[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n\"LastNumDossier\"=dword:00000003\n");
    const QString filtres = u"NaissanceTous=0, MariagesTous=0, DecesDepuis=0"_s;
    const QString ecrireChemin = u"ecrire NomBase=C:\\Généalogie\\G.FDB, "_s;

    // NomBase and NumDossier take the host's values; NomDossier keeps "Famille"; the numbers
    // become 0.
    QTest::newRow("clés de l'hôte lues")
        << reglages << hote
        << QByteArray("\"NomBase\"=\"C:\\\\Généalogie\\\\G.FDB\"\n\"NumDossier\"="
                      "\"3\"\n\"NomDossier\"=\"Famille\"\n") +
               zeros
        << QStringList{ecrireChemin + u"NumDossier=3, "_s + filtres};
    // What the host does not hold leaves the user's own values as they were.
    QTest::newRow("clés de l'hôte absentes")
        << reglages << QByteArray() << reglages << QStringList();
    // With no folder number from the host, NumDossier keeps 5 and the write leaves it out.
    QTest::newRow("chemin de l'hôte seul")
        << reglages << chemin
        << QByteArray("\"NomBase\"=\"C:\\\\Généalogie\\\\G.FDB\"\n\"NumDossier\"="
                      "\"5\"\n\"NomDossier\"=\"Famille\"\n") +
               zeros
        << QStringList{ecrireChemin + filtres};
    // Unreadable, the host's keys give defaults, which are not stored.
    QTest::newRow("dossier de l'hôte de type nombre")
        << reglages << hoteNombre << reglages << QStringList();
    // With no program key before, the write creates one holding only the host's two values and the
    // zeros.
    QTest::newRow("premier lancement")
        << QByteArray() << hote
        << QByteArray("\"NomBase\"=\"C:\\\\Généalogie\\\\G.FDB\"\n\"NumDossier\"=\"3\"\n") + zeros
        << QStringList{ecrireChemin + u"NumDossier=3, "_s + filtres};
}

// The fallback as the start-up sequence runs it: LireRepliHote, then
// EcrireRepliHote with its result. NomDossier and the host keys stay as they
// were.
void TestParametresRegistre::ecrireRepliHote()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, hote);
    QFETCH(QByteArray, apres);
    QFETCH(QStringList, ecritures);

    // Each section is followed by a blank line, as in the files fichierReg builds.
    const std::string programme =
        avant.isEmpty() ? std::string() : sectionCalendrino + aide::texte(avant) + "\n";
    const std::string hoteSeul = hote.isEmpty() ? std::string() : aide::texte(hote) + "\n";
    QVERIFY(aide::ecrire(fichier(), aide::fichierReg(programme + hoteSeul)));
    const std::string original = contenu();
    RegistreFichier reel(fichier());
    RegistreEspion registre(reel);
    const ParametresRegistre store(registre);

    // The start-up sequence: the fallback that was read is passed as it is to the write.
    const RepliHote repli = store.LireRepliHote();
    store.EcrireRepliHote(repli);

    if (ecritures.isEmpty()) {
        QCOMPARE(aide::octets(contenu()), aide::octets(original));
    } else {
        const std::string programmeApres = sectionCalendrino + aide::texte(apres) + "\n";
        const std::string attendu =
            avant.isEmpty() ? hoteSeul + programmeApres : programmeApres + hoteSeul;
        QCOMPARE(aide::octets(contenu()), aide::octets(aide::fichierReg(attendu)));
    }
    QCOMPARE(registre.clesOuvertes, 0);
    // The fallback makes one write call or none.
    QCOMPARE(registre.ecritures().filter(u"ecrire"_s), ecritures);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestParametresRegistre)
#include "tst_parametresregistre.moc"

// The settings store on the real Windows registry (RegistreWindows), run
// under Wine: the cases of the registry file's tests that apply to the
// registry itself, values set by reg.exe and read by the program, values
// written by the program and read back through reg.exe's export.
//
// Usage: tst_registrewindows GROUP        runs one group of cases
//        tst_registrewindows exporter F   the Windows side of the exchange
//        tst_registrewindows importer F   test with the registry file backend
// Exit status: 0 when every case passed.

#include "settings/ErreurRegistre.h"
#include "settings/ParametresRegistre.h"
#include "settings/RegistreWindows.h"
#include "tests/windows/Echange.h"
#include "tests/windows/RegistreBrut.h"
#include "tests/windows/Verification.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <map>

using namespace calendrino;
using verification::comparer;
using verification::verifier;

namespace {

// The program's key, given relative to the current user's hive, the same key the reg.exe commands
// below reach as HKCU\Software\Calendrino.
constexpr std::string_view cleCalendrino = "Software\\Calendrino";
// The host's two keys: the tables put PathFileNameBdd under Path and LastNumDossier under Last.
constexpr std::string_view cleChemin = "Software\\Genovera\\Path";
constexpr std::string_view cleDernier = "Software\\Genovera\\Last";
// The bounds of a 32-bit signed number: "-2147483648" must load as minimum, while "2147483648",
// one past maximum, counts as a bad number.
constexpr std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t maximum = std::numeric_limits<std::int32_t>::max();

// Every case starts from a registry without the program's and the host's keys.
void viderRegistre()
{
    // Path and Last both sit under this parent, so this one call is what clears both host keys.
    brut::effacer(cleCalendrino);
    brut::effacer("Software\\Genovera");
}

// Each helper builds its own RegistreWindows and ParametresRegistre and drops them on return, so
// nothing held by those objects carries over from a load to a later save or fallback read in the
// same case.
Parametres charger()
{
    RegistreWindows registre;
    return ParametresRegistre(registre).ChargerParametres();
}

void enregistrer(const Parametres& p)
{
    RegistreWindows registre;
    ParametresRegistre(registre).EnregistrerParametres(p);
}

RepliHote lireRepli()
{
    RegistreWindows registre;
    return ParametresRegistre(registre).LireRepliHote();
}

// Reads the raw value from the registry without going through the store, so a case sees the exact
// type and data that were stored; an absent value gives nullopt, as the check "absent" in
// premierLancement relies on.
std::optional<brut::Valeur> valeurCalendrino(std::string_view nom)
{
    return brut::lire(cleCalendrino, nom);
}

// A value as the test tables give it: a string, or a number-type value.
struct ValeurPosee
{
    std::string nom;
    std::optional<std::string> chaine;
    // Used only when chaine is empty; sz leaves it at 0, dw sets it.
    std::uint32_t dword = 0;
};

ValeurPosee sz(std::string nom, std::string texte)
{
    return ValeurPosee{std::move(nom), std::move(texte)};
}

ValeurPosee dw(std::string nom, std::uint32_t n)
{
    return ValeurPosee{std::move(nom), std::nullopt, n};
}

void poser(std::string_view cle, const std::vector<ValeurPosee>& valeurs)
{
    // The choice rests on whether the optional holds a value, not on its text, so sz(name, "")
    // still writes an empty REG_SZ, which the row "décès vide" needs.
    for (const ValeurPosee& v : valeurs)
        brut::ecrire(cle, v.nom, v.chaine ? brut::enChaine(*v.chaine) : brut::enDword(v.dword));
}

// --- Loading -------------------------------------------------------------

void premierLancement()
{
    // An empty registry loads as the default Parametres; the load itself must then have created
    // the key and stored "0" for the three numbers, but none of the three texts.
    comparer(charger(), Parametres{}, "réglages d'un registre vide");
    verifier(brut::existe(cleCalendrino), "clé du programme créée");
    for (const char* nom : {"NaissanceTous", "MariagesTous", "DecesDepuis"})
        comparer(valeurCalendrino(nom), std::optional(brut::enChaine("0")), nom);
    for (const char* nom : {"NomBase", "NumDossier", "NomDossier"})
        verifier(!valeurCalendrino(nom), std::string(nom) + " absent");
}

// One load case: the values to pose, the settings expected back, and whether the load must rewrite
// the three numbers as "0".
struct LigneChargement
{
    std::string nom;
    std::vector<ValeurPosee> valeurs;
    Parametres attendus;
    bool repare;
    // Only the last row changes this, to pose its values under the same key spelled in capitals.
    std::string cle = std::string(cleCalendrino);
};

std::vector<LigneChargement> tableChargement()
{
    const std::vector<ValeurPosee> textes{sz("NomBase", "C:\\base.fdb"), sz("NumDossier", "2"),
                                          sz("NomDossier", "Famille")};
    // Rows with repare true expect 0, 0, 0 here, since one bad number resets all three at once, as
    // the row "1, x et 5" shows: the good 1 and 5 are lost too.
    const auto avecTextes = [](std::int32_t n, std::int32_t m, std::int32_t d) {
        return Parametres{"C:\\base.fdb", "2", "Famille", n, m, d};
    };
    // The three texts first, then the three numbers in the order given.
    const auto nombres = [&](ValeurPosee n, ValeurPosee m, ValeurPosee d) {
        std::vector<ValeurPosee> v = textes;
        v.push_back(n);
        v.push_back(m);
        v.push_back(d);
        return v;
    };
    // From the rows: NaissanceTous and MariagesTous accept -1, 0 and 1, but not 2 or -2;
    // DecesDepuis accepts any 32-bit value in plain decimal, while "", "2.5", a leading blank, a
    // plus sign, a value past 32 bits or a REG_DWORD count as bad.
    const auto n = [](std::string t) { return sz("NaissanceTous", std::move(t)); };
    const auto m = [](std::string t) { return sz("MariagesTous", std::move(t)); };
    const auto d = [](std::string t) { return sz("DecesDepuis", std::move(t)); };
    return {
        {"valeurs correctes", nombres(n("1"), m("0"), d("10")), avecTextes(1, 0, 10), false},
        {"1, x et 5", nombres(n("1"), m("x"), d("5")), avecTextes(0, 0, 0), true},
        {"naissances à 2", nombres(n("2"), m("0"), d("0")), avecTextes(0, 0, 0), true},
        {"naissances à -2", nombres(n("-2"), m("1"), d("7")), avecTextes(0, 0, 0), true},
        {"naissances à -1", nombres(n("-1"), m("-1"), d("0")), avecTextes(-1, -1, 0), false},
        {"mariages à 2", nombres(n("1"), m("2"), d("0")), avecTextes(0, 0, 0), true},
        {"décès à 5000", nombres(n("0"), m("0"), d("5000")), avecTextes(0, 0, 5000), false},
        {"décès à -3", nombres(n("0"), m("1"), d("-3")), avecTextes(0, 1, -3), false},
        {"décès au minimum", nombres(n("1"), m("1"), d("-2147483648")), avecTextes(1, 1, minimum),
         false},
        {"décès au-delà de 32 bits", nombres(n("1"), m("1"), d("2147483648")), avecTextes(0, 0, 0),
         true},
        {"décès vide", nombres(n("1"), m("1"), d("")), avecTextes(0, 0, 0), true},
        {"décès décimal", nombres(n("1"), m("1"), d("2.5")), avecTextes(0, 0, 0), true},
        {"blanc devant", nombres(n(" 1"), m("1"), d("3")), avecTextes(0, 0, 0), true},
        {"signe plus", nombres(n("+1"), m("1"), d("3")), avecTextes(0, 0, 0), true},
        {"décès de type nombre", nombres(n("1"), m("1"), dw("DecesDepuis", 5)), avecTextes(0, 0, 0),
         true},
        {"mariages absent",
         [&] {
             // No MariagesTous at all counts as a bad number as well: the row expects a repair,
             // which adds the value under its usual name.
             std::vector<ValeurPosee> v = textes;
             v.push_back(n("1"));
             v.push_back(d("3"));
             return v;
         }(),
         avecTextes(0, 0, 0), true},
        {"textes absents", {n("1"), m("1"), d("4")}, Parametres{"", "", "", 1, 1, 4}, false},
        {"accents",
         {sz("NomBase", "C:\\Généalogie\\Données à Besançon\\base.fdb"),
          sz("NomDossier", "Famille Lefèvre"), n("0"), m("0"), d("0")},
         Parametres{"C:\\Généalogie\\Données à Besançon\\base.fdb", "", "Famille Lefèvre", 0, 0, 0},
         false},
        {"hors de Latin-1",
         {sz("NomBase", "C:\\Ωμέγα\\日本\\🌳.fdb"), sz("NomDossier", "Œuvre — Ħ ẞ"), n("1"), m("0"),
          d("0")},
         Parametres{"C:\\Ωμέγα\\日本\\🌳.fdb", "", "Œuvre — Ħ ẞ", 1, 0, 0},
         false},
        {"noms dans une autre casse",
         {sz("NOMBASE", "b"), sz("naissancetous", "1"), sz("MARIAGESTOUS", "1"),
          sz("decesdepuis", "9")},
         Parametres{"b", "", "", 1, 1, 9},
         false},
        {"clé dans une autre casse",
         {sz("NomBase", "c"), n("0"), m("1"), d("2")},
         Parametres{"c", "", "", 0, 1, 2},
         false,
         "SOFTWARE\\CALENDRINO"},
    };
}

// A bad number resets all three to 0 and stores "0" for them; the texts keep
// what was read; good values are not rewritten.
void chargement(const LigneChargement& ligne)
{
    // The snapshot is read through cleCalendrino even for the row that posed under
    // "SOFTWARE\\CALENDRINO", which reaches the same key since key names ignore case.
    poser(ligne.cle, ligne.valeurs);
    const brut::Cle avant = brut::lireCle(cleCalendrino);

    // The load runs between the two snapshots, so any value it writes shows up as a difference
    // from avant.
    comparer(charger(), ligne.attendus, "réglages chargés");

    // Expected content after the load: what was posed, with each of the three numbers set to "0"
    // only when a repair is due.
    brut::Cle attendu = avant;
    if (ligne.repare) {
        for (const char* nom : {"NaissanceTous", "MariagesTous", "DecesDepuis"}) {
            // The value keeps the name as first written, whatever its case.
            const auto existant = std::find_if(attendu.begin(), attendu.end(), [&](const auto& v) {
                // Compares one ASCII letter at a time ignoring case, so a posed "naissancetous" is
                // matched and overwritten under that spelling instead of gaining a second entry
                // "NaissanceTous".
                return std::equal(
                    v.first.begin(), v.first.end(), nom, nom + std::strlen(nom),
                    [](char a, char b) { return std::toupper(a) == std::toupper(b); });
            });
            // Found: overwrite under the stored spelling; not found, as for the missing
            // MariagesTous: add it under the usual name.
            attendu[existant == attendu.end() ? nom : existant->first] = brut::enChaine("0");
        }
    }
    // With repare false this also catches any write: the key must equal exactly what was posed.
    comparer(brut::lireCle(cleCalendrino), attendu, "valeurs stockées après le chargement");
}

struct LigneNom
{
    // The text value that the case poses as a REG_DWORD.
    std::string nom;
};

// The load fails naming the value; the bad numbers stored with it are not
// repaired, since the load stopped before them.
void texteDAutreType(const LigneNom& ligne)
{
    // "x" is a bad number that a finished load would repair; seeing it still stored proves the
    // load stopped at the mistyped text.
    poser(cleCalendrino, {dw(ligne.nom, 3), sz("NaissanceTous", "x")});
    const brut::Cle avant = brut::lireCle(cleCalendrino);

    verification::exigerException<ErreurTypeRegistre>(
        [] { charger(); },
        "La valeur « " + ligne.nom +
            " » du registre est de type REG_DWORD au lieu d'une chaîne (REG_SZ)",
        "chargement");
    // The whole key, the DWORD text included, must be left as posed.
    comparer(brut::lireCle(cleCalendrino), avant, "valeurs stockées");
}

// --- Saving --------------------------------------------------------------

struct LigneAllerRetour
{
    std::string nom;
    Parametres enregistres;
    // The exact decimal text DecesDepuis must hold, e.g. "-2147483648" for minimum; the other two
    // numbers are checked through std::to_string.
    std::string decesStocke;
};

std::vector<LigneAllerRetour> tableAllerRetour()
{
    return {
        {"-1, -1 et le minimum", {"C:\\base.fdb", "1", "Famille", -1, -1, minimum}, "-2147483648"},
        {"1, 1 et le maximum", {"C:\\base.fdb", "12", "Famille", 1, 1, maximum}, "2147483647"},
        {"zéros et textes vides", {"", "", "", 0, 0, 0}, "0"},
        {"accents et guillemets",
         {"C:\\Généalogie\\« Dupré » \"copie\"\\base.fdb", "7", "Famille Lefèvre-Garçon", 0, 1,
          110},
         "110"},
        {"chemin de serveur",
         {"serveur:/var/lib/firebird/base.fdb", "99", "Ÿ œ æ", 1, 0, -5},
         "-5"},
        {"nom sur deux lignes", {"base.fdb", "3", "ligne 1\r\nligne 2", 0, 0, 1000}, "1000"},
        {"hors du plan de base", {"C:\\🌳 日本 Ωμέγα.fdb", "4", "𝔉𝔞𝔪𝔦𝔩𝔩𝔢", 0, 0, 1}, "1"},
    };
}

// What is saved loads back the same, as six REG_SZ holding the texts in
// UTF-16; loading it writes nothing.
void allerRetour(const LigneAllerRetour& ligne)
{
    // Saving writes all six values, texts included, even empty ones, as the row "zéros et textes
    // vides" expects.
    enregistrer(ligne.enregistres);
    const brut::Cle apresEnregistrement = brut::lireCle(cleCalendrino);
    const Parametres& p = ligne.enregistres;
    // The stored key must hold these six names and nothing else, each as a string, so numbers are
    // never saved as REG_DWORD.
    comparer(apresEnregistrement,
             brut::Cle{{"NomBase", brut::enChaine(p.NomBase)},
                       {"NumDossier", brut::enChaine(p.NumDossier)},
                       {"NomDossier", brut::enChaine(p.NomDossier)},
                       {"NaissanceTous", brut::enChaine(std::to_string(p.NaissanceTous))},
                       {"MariagesTous", brut::enChaine(std::to_string(p.MariagesTous))},
                       {"DecesDepuis", brut::enChaine(ligne.decesStocke)}},
             "valeurs stockées");

    // Reading back what was saved must give the same settings and must not rewrite any value,
    // since all numbers saved by the program are valid.
    comparer(charger(), p, "réglages relus");
    comparer(brut::lireCle(cleCalendrino), apresEnregistrement, "valeurs après le chargement");
}

// --- The host program's keys -------------------------------------------

struct LigneRepli
{
    std::string nom;
    // The values of each host key; nullopt when the key is absent.
    std::optional<std::vector<ValeurPosee>> chemin;
    std::optional<std::vector<ValeurPosee>> dernier;
    RepliHote attendu;
    // Where the case creates and fills the Path key; only the row "autre casse" spells it in
    // capitals.
    std::string clePath = std::string(cleChemin);
};

// A REG_DWORD in either host value gives {"", "1", false} as a whole, not a partial result; a
// LastNumDossier that is not a number is still returned as text, e.g. "abc".
std::vector<LigneRepli> tableRepli()
{
    const ValeurPosee accentue = sz("PathFileNameBdd", "C:\\Généalogie\\Données\\GENOVERA.FDB");
    const std::string cheminAccentue = "C:\\Généalogie\\Données\\GENOVERA.FDB";
    using Valeurs = std::vector<ValeurPosee>;
    return {
        {"clés absentes", std::nullopt, std::nullopt, {"", ""}},
        {"deux valeurs",
         Valeurs{accentue},
         Valeurs{sz("LastNumDossier", "12")},
         {cheminAccentue, "12"}},
        {"clé du dossier absente", Valeurs{accentue}, std::nullopt, {cheminAccentue, ""}},
        {"clés sans valeurs", Valeurs{}, Valeurs{}, {"", ""}},
        {"dossier qui n'est pas un nombre",
         Valeurs{accentue},
         Valeurs{sz("LastNumDossier", "abc")},
         {cheminAccentue, "abc"}},
        {"dossier de type nombre",
         Valeurs{accentue},
         Valeurs{dw("LastNumDossier", 12)},
         {"", "1", false}},
        {"chemin de type nombre",
         Valeurs{dw("PathFileNameBdd", 1)},
         Valeurs{sz("LastNumDossier", "12")},
         {"", "1", false}},
        {"autre casse",
         Valeurs{sz("pathfilenamebdd", "b")},
         Valeurs{sz("LASTNUMDOSSIER", "4")},
         {"b", "4"},
         "SOFTWARE\\GENOVERA\\PATH"},
    };
}

// Read only: the program's key is not created and the host's keys stay as they were.
void lireRepliHote(const LigneRepli& ligne)
{
    // An empty vector creates the key with no values, while nullopt leaves it absent; the row
    // "clés sans valeurs" and the row "clés absentes" depend on that difference.
    if (ligne.chemin) {
        brut::creer(ligne.clePath);
        poser(ligne.clePath, *ligne.chemin);
    }
    if (ligne.dernier) {
        brut::creer(cleDernier);
        poser(cleDernier, *ligne.dernier);
    }
    // Snapshots taken after setup, to show that the fallback read changed neither host key.
    const brut::Cle chemin = brut::lireCle(cleChemin);
    const brut::Cle dernier = brut::lireCle(cleDernier);

    comparer(lireRepli(), ligne.attendu, "clés de l'hôte lues");
    // Reading the host's keys must not create the program's key as a side effect.
    verifier(!brut::existe(cleCalendrino), "clé du programme créée par une lecture");
    comparer(brut::existe(cleChemin), ligne.chemin.has_value(), "Software\\Genovera\\Path");
    comparer(brut::existe(cleDernier), ligne.dernier.has_value(), "Software\\Genovera\\Last");
    comparer(brut::lireCle(cleChemin), chemin, "Software\\Genovera\\Path après la lecture");
    comparer(brut::lireCle(cleDernier), dernier, "Software\\Genovera\\Last après la lecture");
}

// One start-up fallback case: the program's values beforehand, the host's values, and the whole
// expected program key afterwards.
struct LigneEcrireRepli
{
    std::string nom;
    std::vector<ValeurPosee> avant;
    std::vector<ValeurPosee> chemin;
    std::vector<ValeurPosee> dernier;
    brut::Cle apres;
};

std::vector<LigneEcrireRepli> tableEcrireRepli()
{
    const std::vector<ValeurPosee> reglages{sz("NomBase", "ancienne.fdb"), sz("NumDossier", "5"),
                                            sz("NomDossier", "Famille"),   sz("NaissanceTous", "1"),
                                            sz("MariagesTous", "1"),       sz("DecesDepuis", "10")};
    // Expected key after a fallback was written: NomBase and NumDossier from the host and the
    // three numbers reset to "0"; NomDossier appears only when it was set before, which the
    // first-launch row does not do.
    const auto apres = [](std::string nomBase, std::string dossier, bool nomDossier) {
        brut::Cle cle{{"NomBase", brut::enChaine(nomBase)},
                      {"NumDossier", brut::enChaine(dossier)},
                      {"NaissanceTous", brut::enChaine("0")},
                      {"MariagesTous", brut::enChaine("0")},
                      {"DecesDepuis", brut::enChaine("0")}};
        if (nomDossier)
            cle["NomDossier"] = brut::enChaine("Famille");
        return cle;
    };
    // The same six values as reglages, for rows where nothing at all may be written.
    const brut::Cle inchangee{
        {"NomBase", brut::enChaine("ancienne.fdb")}, {"NumDossier", brut::enChaine("5")},
        {"NomDossier", brut::enChaine("Famille")},   {"NaissanceTous", brut::enChaine("1")},
        {"MariagesTous", brut::enChaine("1")},       {"DecesDepuis", brut::enChaine("10")}};
    // Host path with accented letters, to check that they pass unchanged from the host key into
    // NomBase.
    const std::vector<ValeurPosee> chemin{sz("PathFileNameBdd", "C:\\Généalogie\\G.FDB")};
    return {
        {"clés de l'hôte lues",
         reglages,
         chemin,
         {sz("LastNumDossier", "3")},
         apres("C:\\Généalogie\\G.FDB", "3", true)},
        // What the host does not hold leaves the user's own values.
        {"clés de l'hôte absentes", reglages, {}, {}, inchangee},
        {"chemin de l'hôte seul", reglages, chemin, {}, apres("C:\\Généalogie\\G.FDB", "5", true)},
        // Unreadable, the host's keys give defaults, which are not stored.
        {"dossier de l'hôte de type nombre",
         reglages,
         chemin,
         {dw("LastNumDossier", 3)},
         inchangee},
        {"premier lancement",
         {},
         chemin,
         {sz("LastNumDossier", "3")},
         apres("C:\\Généalogie\\G.FDB", "3", false)},
    };
}

// The fallback as the start-up sequence runs it: LireRepliHote, then
// EcrireRepliHote with its result. NomDossier stays as it was.
void ecrireRepliHote(const LigneEcrireRepli& ligne)
{
    // An empty vector poses nothing, so rows without host values leave those keys as viderRegistre
    // left them.
    poser(cleCalendrino, ligne.avant);
    poser(cleChemin, ligne.chemin);
    poser(cleDernier, ligne.dernier);

    // One store serves both calls, in the start-up order: read the fallback, then write that same
    // result.
    RegistreWindows registre;
    const ParametresRegistre store(registre);
    const RepliHote repli = store.LireRepliHote();
    store.EcrireRepliHote(repli);

    // In the row "chemin de l'hôte seul", NumDossier keeps the user's "5" while NomBase takes the
    // host's path, yet the numbers are still reset to "0".
    comparer(brut::lireCle(cleCalendrino), ligne.apres, "clé du programme");
}

// --- The registry layer itself ------------------------------------------

struct LigneType
{
    std::string nom;
    brut::Valeur posee;
    TypeValeur type;
    // The text expected from the layer; the non-string rows expect it empty.
    std::string texte;
};

// Builds a value from raw bytes and an explicit type, to pose strings that the normal helpers
// would always write well-formed.
brut::Valeur octets(std::uint32_t type, std::vector<std::uint8_t> o)
{
    return brut::Valeur{type, std::move(o)};
}

std::vector<LigneType> tableTypes()
{
    return {
        {"chaîne", brut::enChaine("Dupré"), TypeValeur::Texte, "Dupré"},
        {"chaîne vide", brut::enChaine(""), TypeValeur::Texte, ""},
        // Written by a program that left out the terminating null, or wrote
        // an odd number of bytes: the whole characters are read.
        {"chaîne sans nul final", octets(brut::chaine, {'a', 0, 'b', 0}), TypeValeur::Texte, "ab"},
        {"chaîne de longueur impaire", octets(brut::chaine, {'a', 0, 'b', 0, 'c'}),
         TypeValeur::Texte, "ab"},
        {"chaîne suivie d'octets après un nul", octets(brut::chaine, {'a', 0, 0, 0, 'b', 0, 0, 0}),
         TypeValeur::Texte, "a"},
        {"longue chaîne", brut::enChaine(std::string(20000, 'x') + "é"), TypeValeur::Texte,
         std::string(20000, 'x') + "é"},
        {"dword", brut::enDword(1), TypeValeur::Dword, ""},
        {"binaire", octets(brut::binaire, {0x31}), TypeValeur::Binaire, ""},
        {"chaîne extensible", octets(brut::extensible, {'1', 0, 0, 0}), static_cast<TypeValeur>(2),
         ""},
    };
}

// Poses a value named "V" and reads it through the registry layer, together with a name that was
// never written.
void typesLus(const LigneType& ligne)
{
    brut::ecrire(cleCalendrino, "V", ligne.posee);
    RegistreWindows registre;
    const Ouverture ouverture = registre.ouvrirCle(cleCalendrino);
    verifier(ouverture.cle.has_value(), "clé ouverte");
    const std::optional<ValeurLue> lue = registre.lireValeur(*ouverture.cle, "V");
    const std::optional<ValeurLue> absente = registre.lireValeur(*ouverture.cle, "Absente");
    // The handle is closed before the checks on what was read.
    registre.fermerCle(*ouverture.cle);
    verifier(lue.has_value(), "valeur lue");
    // Types are compared as their numbers.
    comparer(static_cast<std::uint32_t>(lue->type), static_cast<std::uint32_t>(ligne.type), "type");
    comparer(lue->texte, ligne.texte, "texte");
    // An absent name gives nullopt rather than a value or an exception.
    verifier(!absente, "valeur absente lue");
}

struct LigneCasse
{
    // Each row poses under one spelling of the key and value name and reads under another.
    std::string nom;
    std::string clePosee;
    std::string nomPose;
    std::string cleLue;
    std::string nomLu;
};

// Keys and value names compare without regard to case, accented letters included.
void casse(const LigneCasse& ligne)
{
    brut::ecrire(ligne.clePosee, ligne.nomPose, brut::enChaine("oui"));
    RegistreWindows registre;
    const Ouverture ouverture = registre.ouvrirCle(ligne.cleLue);
    verifier(ouverture.cle.has_value(), "clé ouverte");
    const std::optional<ValeurLue> lue = registre.lireValeur(*ouverture.cle, ligne.nomLu);
    registre.fermerCle(*ouverture.cle);
    comparer(lue ? lue->texte : std::string("(absente)"), std::string("oui"), "valeur lue");
    // Removes the key this row created, which for the accented row is a subkey below the program's
    // key.
    brut::effacer(ligne.clePosee);
}

void refus()
{
    RegistreWindows registre;
    // A missing key gives no handle and a non-empty echec message.
    const Ouverture absente = registre.ouvrirCle("Software\\Genovera\\Absente");
    verifier(!absente.cle && !absente.echec.empty(), "clé absente ouverte");

    brut::ecrire(cleDernier, "LastNumDossier", brut::enChaine("4"));
    // ouvrirCle gives a read-only handle here, so writing through it must throw
    // ErreurEcritureRegistre, and the host's value must still be "4" afterwards.
    const Ouverture lecture = registre.ouvrirCle(cleDernier);
    verifier(lecture.cle.has_value(), "clé de l'hôte ouverte");
    verification::exigerException<ErreurEcritureRegistre>(
        [&] { registre.ecrireTexte(*lecture.cle, "LastNumDossier", "5"); }, "",
        "écriture dans une clé ouverte en lecture");
    registre.fermerCle(*lecture.cle);
    comparer(brut::lire(cleDernier, "LastNumDossier"), std::optional(brut::enChaine("4")),
             "valeur de l'hôte");

    // creerCle gives a handle that can be written to, so the two refusals below come from the
    // text, not from the handle.
    const Ouverture ecriture = registre.creerCle(cleCalendrino);
    verifier(ecriture.cle.has_value(), "clé du programme créée");
    verification::exigerException<ErreurEcritureRegistre>(
        [&] { registre.ecrireTexte(*ecriture.cle, "NomBase", std::string("avant\0après", 12)); },
        "Impossible d'écrire la valeur « NomBase » dans le registre : texte contenant un "
        "caractère nul",
        "texte contenant un nul");
    verification::exigerException<ErreurEcritureRegistre>(
        [&] { registre.ecrireTexte(*ecriture.cle, "NomBase", "Dupr\xe9"); },
        "Impossible d'écrire la valeur « NomBase » dans le registre : texte qui n'est pas de "
        "l'UTF-8 valide",
        "texte qui n'est pas de l'UTF-8");
    registre.fermerCle(*ecriture.cle);
    // Neither refused write may have left a NomBase behind.
    verifier(!valeurCalendrino("NomBase"), "valeur refusée écrite quand même");
}

// --- reg.exe ------------------------------------------------------------

struct LigneReg
{
    std::string nom;
    // Each entry is run as one reg.exe call, and each must exit with 0.
    std::vector<std::string> commandes; // arguments of reg.exe
    // Runs only after every command has run, to check what the program makes of their result.
    std::function<void()> verifier;
};

std::vector<LigneReg> tableReg()
{
    // Common prefix for adding a string value under the program's key: /f overwrites without
    // asking, /t gives the type, /v the name and /d the data follows.
    const std::string cal = "add HKCU\\Software\\Calendrino /f /t REG_SZ /v ";
    return {
        {"réglages du programme",
         {cal + "NomBase /d \"C:\\Généalogie\\Ωμέγα 🌳\\base.fdb\"", cal + "NumDossier /d 7",
          cal + "NomDossier /d \"Famille Lefèvre\"", cal + "NaissanceTous /d 1",
          cal + "MariagesTous /d -1", cal + "DecesDepuis /d 40"},
         [] {
             comparer(
                 charger(),
                 Parametres{"C:\\Généalogie\\Ωμέγα 🌳\\base.fdb", "7", "Famille Lefèvre", 1, -1, 40},
                 "réglages chargés");
         }},
        {"chaîne vide",
         {cal + "NomBase /d \"\"", cal + "NaissanceTous /d 0", cal + "MariagesTous /d 0",
          cal + "DecesDepuis /d 0"},
         [] { comparer(charger(), Parametres{}, "réglages chargés"); }},
        {"nombre en REG_DWORD",
         {cal + "NaissanceTous /d 1", cal + "MariagesTous /d 1",
          "add HKCU\\Software\\Calendrino /f /t REG_DWORD /v DecesDepuis /d 5"},
         [] {
             // A REG_DWORD number is treated as a bad number and repaired, whereas a text of
             // another type makes the load throw, as the next row shows.
             comparer(charger(), Parametres{}, "réglages chargés");
             comparer(valeurCalendrino("DecesDepuis"), std::optional(brut::enChaine("0")),
                      "DecesDepuis réparé");
         }},
        {"texte en REG_EXPAND_SZ",
         {"add HKCU\\Software\\Calendrino /f /t REG_EXPAND_SZ /v NomBase /d %TEMP%\\b.fdb"},
         [] {
             // The message names the type actually found, here REG_EXPAND_SZ.
             verification::exigerException<ErreurTypeRegistre>(
                 [] { charger(); },
                 "La valeur « NomBase » du registre est de type REG_EXPAND_SZ au lieu d'une "
                 "chaîne (REG_SZ)",
                 "chargement");
         }},
        {"clés de l'hôte",
         {"add HKCU\\Software\\Genovera\\Path /f /v PathFileNameBdd /d \"D:\\Données\\G.FDB\"",
          "add HKCU\\Software\\Genovera\\Last /f /v LastNumDossier /d 12"},
         [] {
             // Values added by reg.exe without /t are REG_SZ, so both host values read as text.
             comparer(lireRepli(), RepliHote{"D:\\Données\\G.FDB", "12"}, "clés de l'hôte");
         }},
        {"dossier de l'hôte en REG_DWORD",
         {"add HKCU\\Software\\Genovera\\Path /f /v PathFileNameBdd /d D:\\G.FDB",
          "add HKCU\\Software\\Genovera\\Last /f /t REG_DWORD /v LastNumDossier /d 12"},
         [] {
             // The same all-or-nothing result as a REG_DWORD host value posed directly in
             // lireRepliHote.
             comparer(lireRepli(), RepliHote{"", "1", false}, "clés de l'hôte");
         }},
    };
}

void regAdd(const LigneReg& ligne)
{
    // Every command must exit with 0 before the row's check runs.
    for (const std::string& commande : ligne.commandes)
        comparer(brut::reg(commande), 0, "reg " + commande);
    ligne.verifier();
}

// An export of the registry editor: UTF-16LE behind its byte order mark, CRLF.
std::string enExportWindows(std::string_view lignes)
{
    // LF becomes CRLF: "a\nb" gives "a\r\nb"; text that already holds CRLF would get a second CR.
    std::string crlf;
    for (const char c : lignes) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // On Windows wchar_t is two bytes, so the bytes copied are the UTF-16LE units placed after the
    // byte order mark.
    const std::wstring large = brut::large(crlf);
    return "\xFF\xFE" +
           std::string(reinterpret_cast<const char*>(large.data()), large.size() * sizeof(wchar_t));
}

std::string depuisExportWindows(const std::string& octets)
{
    // reg.exe writes its export as UTF-16LE with this mark in front; both bytes are skipped below.
    verifier(octets.starts_with("\xFF\xFE"), "export sans marque d'ordre des octets UTF-16LE");
    // An odd trailing byte is dropped: 11 bytes give the mark plus 9 bytes, so 4 characters.
    std::wstring large((octets.size() - 2) / 2, L'\0');
    std::copy(octets.begin() + 2,
              octets.begin() + 2 + static_cast<std::ptrdiff_t>(large.size() * 2),
              reinterpret_cast<char*>(large.data()));
    // Back to narrow text so that the lines can be compared with UTF-8 literals.
    return brut::etroit(large);
}

void regImport()
{
    const std::string fichier = brut::fichierTemporaire("calendrino-import.reg");
    brut::ecrireFichier(
        fichier,
        enExportWindows("Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Calendrino]\n"
                        "\"NomBase\"=\"C:\\\\Généalogie\\\\« Dupré »\\\\日本 🌳.fdb\"\n"
                        "\"NumDossier\"=\"3\"\n\"NomDossier\"=\"Famille \\\"Lefèvre\\\"\"\n"
                        "\"NaissanceTous\"=\"-1\"\n\"MariagesTous\"=\"1\"\n"
                        "\"DecesDepuis\"=\"2147483647\"\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n"
                        "\"PathFileNameBdd\"=\"D:\\\\Données\\\\GENOVERA.FDB\"\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n"
                        "\"LastNumDossier\"=\"9\"\n\n"));
    // The path is quoted for the command line in case it contains blanks.
    comparer(brut::reg("import \"" + fichier + "\""), 0, "reg import");
    comparer(charger(),
             Parametres{"C:\\Généalogie\\« Dupré »\\日本 🌳.fdb", "3", "Famille \"Lefèvre\"", -1, 1,
                        maximum},
             "réglages importés");
    // The host keys imported in the same file must reach the fallback read as well.
    comparer(lireRepli(), RepliHote{"D:\\Données\\GENOVERA.FDB", "9"}, "clés de l'hôte importées");
}

// The lines of an export's values, in the order of the text.
std::vector<std::string> lignes(const std::string& texte)
{
    // Every line must end in CRLF; a piece left without it fails the check, and the final CRLF
    // adds no empty element after it.
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t fin = texte.find("\r\n", debut);
        verifier(fin != std::string::npos, "ligne sans CRLF dans l'export");
        resultat.push_back(texte.substr(debut, fin - debut));
        debut = fin + 2;
    }
    return resultat;
}

// What the program writes, as the registry editor exports it. The registry
// may list the values in another order than they were written.
void regExport()
{
    // minimum and text with quotes and backslashes, to check how reg.exe escapes what the program
    // stored.
    enregistrer(Parametres{"C:\\Généalogie\\« Dupré » \"copie\"\\Ωμέγα 🌳.fdb", "12",
                           "Famille Lefèvre-Garçon", -1, 1, minimum});
    const std::string fichier = brut::fichierTemporaire("calendrino-export.reg");
    comparer(brut::reg("export HKCU\\Software\\Calendrino \"" + fichier + "\" /y"), 0,
             "reg export");
    std::vector<std::string> obtenues = lignes(depuisExportWindows(brut::lireFichier(fichier)));
    // Ten lines: header, blank, key line, the six values and the final blank.
    verifier(obtenues.size() == 10, "dix lignes dans l'export");
    comparer(obtenues[0], std::string("Windows Registry Editor Version 5.00"), "en-tête");
    comparer(obtenues[1], std::string(), "ligne blanche");
    comparer(obtenues[2], std::string("[HKEY_CURRENT_USER\\Software\\Calendrino]"), "clé");
    comparer(obtenues[9], std::string(), "ligne blanche finale");
    // The six value lines, sorted by bytes so that any order in the export matches; attendues is
    // already in that order: "Na" sorts before "No", "No" before "Nu".
    std::vector<std::string> valeurs(obtenues.begin() + 3, obtenues.begin() + 9);
    std::sort(valeurs.begin(), valeurs.end());
    const std::vector<std::string> attendues{
        "\"DecesDepuis\"=\"-2147483648\"",
        "\"MariagesTous\"=\"1\"",
        "\"NaissanceTous\"=\"-1\"",
        "\"NomBase\"=\"C:\\\\Généalogie\\\\« Dupré » \\\"copie\\\"\\\\Ωμέγα 🌳.fdb\"",
        "\"NomDossier\"=\"Famille Lefèvre-Garçon\"",
        "\"NumDossier\"=\"12\"",
    };
    for (std::size_t i = 0; i < attendues.size(); ++i)
        comparer(valeurs[i], attendues[i], "ligne de valeur");
}

// --- The exchange with the registry file backend -------------------------

int exporter(const std::string& fichier)
{
    // The Windows half of the exchange: saves echange::deWindows through the program and writes
    // the host values raw, then exports the whole hive for lire_echange to read on Linux.
    return verification::executer(
        {{"windows/export pour Linux",
          [&] {
              enregistrer(echange::deWindows);
              brut::ecrire(cleChemin, "PathFileNameBdd",
                           brut::enChaine(echange::hoteDeWindows.chemin));
              brut::ecrire(cleDernier, "LastNumDossier",
                           brut::enChaine(echange::hoteDeWindows.cleDossier));
              // The whole of the current user's registry, Wine's own keys
              // included, as a user would copy it.
              comparer(brut::reg("export HKCU \"" + fichier + "\" /y"), 0, "reg export");
          }}},
        viderRegistre);
}

// Imports the file once the Linux side has saved echange::deLinux into it; the host values must
// still be the Windows ones, since Linux saved only the program's settings.
int importer(const std::string& fichier)
{
    return verification::executer(
        {{"windows/import de ce que Linux a écrit",
          [&] {
              comparer(brut::reg("import \"" + fichier + "\""), 0, "reg import");
              comparer(charger(), echange::deLinux, "réglages importés");
              comparer(lireRepli(), echange::hoteDeWindows, "clés de l'hôte importées");
          }}},
        viderRegistre);
}

// Maps each group name accepted on the command line to its cases; each table goes through
// depuisTable with the function that checks a single row.
std::map<std::string, std::vector<verification::Cas>> groupes()
{
    using verification::depuisTable;
    return {
        {"premierLancement", {{"premierLancement", premierLancement}}},
        {"chargement", depuisTable<LigneChargement>("chargement", tableChargement(), chargement)},
        {"texteDAutreType",
         depuisTable<LigneNom>("texteDAutreType", {{"NomBase"}, {"NumDossier"}, {"NomDossier"}},
                               texteDAutreType)},
        {"allerRetour",
         depuisTable<LigneAllerRetour>("allerRetour", tableAllerRetour(), allerRetour)},
        {"lireRepliHote", depuisTable<LigneRepli>("lireRepliHote", tableRepli(), lireRepliHote)},
        {"ecrireRepliHote",
         depuisTable<LigneEcrireRepli>("ecrireRepliHote", tableEcrireRepli(), ecrireRepliHote)},
        {"typesLus", depuisTable<LigneType>("typesLus", tableTypes(), typesLus)},
        {"casse",
         depuisTable<LigneCasse>(
             "casse",
             {{"même casse", "Software\\Calendrino", "NomBase", "Software\\Calendrino", "NomBase"},
              {"autre casse", "SOFTWARE\\CALENDRINO", "NOMBASE", "software\\calendrino", "nombase"},
              {"lettres accentuées", "Software\\Calendrino\\Clé accentuée", "Événement",
               "SOFTWARE\\CALENDRINO\\CLÉ ACCENTUÉE", "éVÉNEMENT"}},
             casse)},
        {"refus", {{"refus", refus}}},
        {"regAdd", depuisTable<LigneReg>("regAdd", tableReg(), regAdd)},
        {"regImport", {{"regImport", regImport}}},
        {"regExport", {{"regExport", regExport}}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status: 0 when every case passed, 1 when one failed, 2 for bad arguments or an
    // exception reaching main.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        // The exchange commands are tested first; anything else must be a single group name.
        if (arguments.size() == 2 && arguments[0] == "exporter")
            return exporter(arguments[1]) == 0 ? 0 : 1;
        if (arguments.size() == 2 && arguments[0] == "importer")
            return importer(arguments[1]) == 0 ? 0 : 1;
        const auto tous = groupes();
        if (arguments.size() == 1) {
            const auto groupe = tous.find(arguments[0]);
            if (groupe != tous.end())
                return verification::executer(groupe->second, viderRegistre) == 0 ? 0 : 1;
        }
        // An unknown group lists every group name, in the std::map's sorted order.
        std::cerr << "usage : tst_registrewindows GROUPE | exporter FICHIER | importer FICHIER\n"
                  << "groupes :";
        for (const auto& [nom, cas] : tous)
            std::cerr << ' ' << nom;
        std::cerr << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}

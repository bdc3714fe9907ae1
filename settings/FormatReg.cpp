/*
 * Reads and writes the text of a registry export. lireFormatReg first refuses the encodings it
 * recognises but does not accept. It then decodes UTF-16LE into UTF-8 when the byte order mark is
 * there, rejects nulls and malformed UTF-8, and hands the lines to Analyseur. Analyseur reads the
 * file line by line into a Ruche and throws ErreurFormatReg at the first line that goes wrong.
 * ecrireFormatReg goes the other way: it lays the Ruche out again with the encoding and line ends
 * it was read with, so a file read and written back keeps its form.
 */
#include "settings/FormatReg.h"

#include "settings/Utf8.h"

#include <algorithm>
#include <unordered_set>

namespace calendrino {

namespace {

constexpr std::string_view entete = "Windows Registry Editor Version 5.00";
constexpr std::string_view racine = "HKEY_CURRENT_USER";
constexpr std::string_view marqueOrdreOctets = "\xEF\xBB\xBF";
constexpr std::string_view marqueUtf16Le = "\xFF\xFE";
constexpr std::string_view blancs = " \t";

bool estBlanche(std::string_view ligne)
{
    return ligne.find_first_not_of(blancs) == std::string_view::npos;
}

std::string_view sansBlancsDebut(std::string_view texte)
{
    const std::size_t debut = texte.find_first_not_of(blancs);
    return debut == std::string_view::npos ? std::string_view() : texte.substr(debut);
}

std::string_view sansBlancsFin(std::string_view texte)
{
    const std::size_t fin = texte.find_last_not_of(blancs);
    return fin == std::string_view::npos ? std::string_view() : texte.substr(0, fin + 1);
}

// Compares ASCII letters without regard to case, as regedit reads its keywords.
bool commenceParMotCle(std::string_view texte, std::string_view motCle)
{
    return texte.size() >= motCle.size() &&
           utf8::egauxSansCasse(texte.substr(0, motCle.size()), motCle);
}

int chiffreHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One to eight digits, so every accepted text fits in 32 bits: "2a" gives 42, while "" or a ninth
// digit gives nullopt.
std::optional<std::uint32_t> nombreHexa(std::string_view chiffres)
{
    if (chiffres.empty() || chiffres.size() > 8)
        return std::nullopt;
    std::uint32_t nombre = 0;
    for (const char c : chiffres) {
        const int chiffre = chiffreHexa(c);
        if (chiffre < 0)
            return std::nullopt;
        nombre = nombre * 16 + static_cast<std::uint32_t>(chiffre);
    }
    return nombre;
}

// Parses one export, used once. It splits the text into lines at construction, and analyser() then
// walks them while filling m_ruche. Each method that finds a fault throws through erreur(), which
// reports the line in m_numero.
class Analyseur
{
public:
    explicit Analyseur(std::string_view texte);
    Ruche analyser();

private:
    [[noreturn]] void erreur(std::string raison) const
    {
        throw ErreurFormatReg(m_numero, std::move(raison));
    }
    void lireSection(std::string_view ligne);
    void lireValeur(std::string_view ligne);
    std::string lireChaine(std::string_view& reste) const;
    std::vector<std::uint8_t> lireOctets(std::string_view reste);
    void exigerFinDeLigne(std::string_view reste) const;

    std::vector<std::string_view> m_lignes;
    // m_index is the position of the line being read in m_lignes. lireOctets moves it forward over
    // continuation lines, and the loop in analyser() then carries on from there.
    std::size_t m_index = 0;
    // The line reported in errors, counted from 1, so it is m_index + 1 while a line is being
    // read.
    int m_numero = 1;
    Ruche m_ruche;
    // The keys met so far, and the value names of the current key, as
    // utf8::pliee gives them: a name given twice is found at once.
    std::unordered_set<std::string> m_cles;
    std::unordered_set<std::string> m_noms;
};

// Splits at '\n' and drops a '\r' only when it comes right before a '\n'. A text ending in '\n'
// gives no empty last line. The line end of the first line alone decides finsDeLigneCrLf.
Analyseur::Analyseur(std::string_view texte)
{
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t saut = texte.find('\n', debut);
        std::string_view ligne = texte.substr(debut, saut - debut);
        const bool crlf = saut != std::string_view::npos && ligne.ends_with('\r');
        if (crlf)
            ligne.remove_suffix(1);
        if (m_lignes.empty())
            m_ruche.finsDeLigneCrLf = crlf;
        m_lignes.push_back(ligne);
        if (saut == std::string_view::npos)
            break;
        debut = saut + 1;
    }
}

Ruche Analyseur::analyser()
{
    // The header must match exactly, with no other case and no trailing blank. An empty text has
    // no lines and fails here.
    if (m_lignes.empty() || m_lignes.front() != entete)
        erreur("en-tête « " + std::string(entete) + " » attendu");
    for (m_index = 1; m_index < m_lignes.size(); ++m_index) {
        m_numero = static_cast<int>(m_index) + 1;
        const std::string_view ligne = m_lignes[m_index];
        if (estBlanche(ligne))
            continue;
        if (ligne.front() == '[')
            lireSection(ligne);
        else if (ligne.front() == '"' || ligne.front() == '@')
            lireValeur(ligne);
        else
            erreur("ligne qui n'est ni une clé entre crochets ni une valeur");
    }
    return std::move(m_ruche);
}

void Analyseur::lireSection(std::string_view ligne)
{
    // The last ']' closes the key, so a ']' inside the key name is kept. Only what follows the
    // last ']' has to be blank.
    const std::size_t fin = ligne.rfind(']');
    if (fin == std::string_view::npos)
        erreur("crochet fermant manquant");
    if (!estBlanche(ligne.substr(fin + 1)))
        erreur("texte après le crochet fermant");
    const std::string_view nom = ligne.substr(1, fin - 1);
    if (nom.starts_with('-'))
        erreur("suppression de clé, sans objet dans ce fichier");
    // The root is matched without regard to case and must end there or go on with a backslash:
    // "HKEY_CURRENT_USERX" is refused, and "HKEY_CURRENT_USER" alone gives the empty path of the
    // root key.
    if (!commenceParMotCle(nom, racine) ||
        (nom.size() > racine.size() && nom[racine.size()] != '\\'))
        erreur("clé hors de HKEY_CURRENT_USER");
    std::string_view chemin = nom.substr(racine.size());
    if (!chemin.empty()) {
        // Drops the backslash after the root. A key written as "[HKEY_CURRENT_USER\]" is left with
        // an empty name and refused.
        chemin.remove_prefix(1);
        if (chemin.empty())
            erreur("chemin de clé contenant un nom vide");
    }
    // defautCheminCle gives a reason when the path is refused, and that reason becomes the error
    // text.
    if (const std::optional<std::string> defaut = defautCheminCle(chemin))
        erreur(*defaut);
    // Keys are compared in their utf8::pliee form, so two spellings that fold alike count as the
    // same key.
    if (!m_cles.insert(utf8::pliee(chemin)).second)
        erreur("clé décrite deux fois");
    m_ruche.ajouterCle(chemin);
    // Value names only have to be unique within one key, so the set starts again for each key.
    m_noms.clear();
}

void Analyseur::lireValeur(std::string_view ligne)
{
    if (m_ruche.sections.empty())
        erreur("valeur avant la première clé");
    SectionCle& section = m_ruche.sections.back();
    // lireOctets moves m_numero over continuation lines. The first line is kept so that later
    // errors about the whole value point to where the value starts.
    const int premiereLigne = m_numero;

    ValeurStockee valeur;
    std::string_view reste = ligne;
    // '@' is the default value, and it keeps an empty nom. So both "@=" and a value named "" with
    // an "=" sign name the same value, and having both in one key is caught as a duplicate.
    if (reste.front() == '@')
        reste.remove_prefix(1);
    else
        valeur.nom = lireChaine(reste);
    reste = sansBlancsDebut(reste);
    if (!reste.starts_with('='))
        erreur("signe = attendu après le nom de la valeur");
    reste = sansBlancsDebut(reste.substr(1));

    if (reste.starts_with('"')) {
        valeur.texte = lireChaine(reste);
        exigerFinDeLigne(reste);
    } else if (commenceParMotCle(reste, "dword:")) {
        reste.remove_prefix(6);
        // Takes at most eight characters here, and the size check refuses fewer. A ninth digit is
        // left over and refused by exigerFinDeLigne.
        const std::string_view chiffres = reste.substr(0, 8);
        const std::optional<std::uint32_t> nombre = nombreHexa(chiffres);
        if (!nombre || chiffres.size() != 8)
            erreur("dword: attend huit chiffres hexadécimaux");
        exigerFinDeLigne(reste.substr(8));
        valeur.type = TypeValeur::Dword;
        // Stored least significant byte first: dword:0000002a gives the bytes 2a, 00, 00, 00.
        for (int decalage = 0; decalage < 32; decalage += 8)
            valeur.octets.push_back(static_cast<std::uint8_t>(*nombre >> decalage));
    } else if (commenceParMotCle(reste, "hex:")) {
        valeur.type = TypeValeur::Binaire;
        valeur.octets = lireOctets(reste.substr(4));
    } else if (commenceParMotCle(reste, "hex(")) {
        const std::size_t parenthese = reste.find("):");
        const std::optional<std::uint32_t> type = parenthese == std::string_view::npos
                                                      ? std::nullopt
                                                      : nombreHexa(reste.substr(4, parenthese - 4));
        if (!type)
            erreur("type hex(N) illisible");
        // Any number of up to eight hex digits is taken as the type, including types this program
        // does not name. ecrireFormatReg writes them back as hex(N).
        valeur.type = static_cast<TypeValeur>(*type);
        valeur.octets = lireOctets(reste.substr(parenthese + 2));
        // A hex(1) value is turned into an ordinary string. Its bytes are dropped, so it is stored
        // the same way as a quoted string.
        if (valeur.type == TypeValeur::Texte) {
            std::optional<std::string> texte = utf8::depuisUtf16Le(valeur.octets);
            if (!texte) {
                m_numero = premiereLigne;
                erreur("chaîne hex(1) qui n'est pas de l'UTF-16LE");
            }
            valeur.texte = std::move(*texte);
            valeur.octets.clear();
        }
    } else if (sansBlancsFin(reste) == "-") {
        erreur("suppression de valeur, sans objet dans ce fichier");
    } else {
        erreur("type de valeur inconnu");
    }

    // Puts the line back to the value's first line for the duplicate check, after a multi-line
    // byte list.
    m_numero = premiereLigne;
    if (!m_noms.insert(utf8::pliee(valeur.nom)).second)
        erreur("valeur « " + valeur.nom + " » décrite deux fois dans la même clé");
    section.valeurs.push_back(std::move(valeur));
}

// Reads the quoted string at the start of `reste` and moves past it.
std::string Analyseur::lireChaine(std::string_view& reste) const
{
    std::string texte;
    // Precondition: reste starts with the opening quote, so the reading starts just after it.
    std::size_t position = 1;
    for (;;) {
        if (position >= reste.size())
            erreur("chaîne sans guillemet fermant");
        const char c = reste[position];
        if (c == '"') {
            reste.remove_prefix(position + 1);
            return texte;
        }
        if (c == '\\') {
            if (position + 1 >= reste.size() ||
                (reste[position + 1] != '\\' && reste[position + 1] != '"'))
                erreur("barre oblique inverse qui n'est suivie ni de \\ ni de \"");
            ++position;
        }
        // After a backslash this copies the escaped character alone. Other bytes are copied as
        // they are, since lireUtf8 has already checked the UTF-8.
        texte += reste[position];
        ++position;
    }
}

// Reads a comma-separated byte list, going on over the lines that end in ",\".
std::vector<std::uint8_t> Analyseur::lireOctets(std::string_view reste)
{
    std::vector<std::uint8_t> octets;
    for (;;) {
        // On each line, trailing blanks are trimmed first. A final backslash means the list goes
        // on, a comma must come before it unless the line holds nothing else, and a list may not
        // end on a bare comma.
        std::string_view segment = sansBlancsFin(reste);
        const bool suite = segment.ends_with('\\');
        if (suite)
            segment.remove_suffix(1);
        if (suite && !segment.empty() && !segment.ends_with(','))
            erreur("virgule attendue avant la barre oblique inverse");
        if (!suite && segment.ends_with(','))
            erreur("liste d'octets inachevée");
        if (suite && segment.ends_with(','))
            segment.remove_suffix(1);
        std::size_t debut = 0;
        while (debut < segment.size()) {
            const std::size_t virgule = std::min(segment.find(',', debut), segment.size());
            const std::string_view jeton = segment.substr(debut, virgule - debut);
            // Each byte must be exactly two hex digits: "1", "001", " 01" or the empty item in
            // "01,,02" are all refused. "hex:" with nothing after it gives zero bytes.
            if (jeton.size() != 2 || chiffreHexa(jeton[0]) < 0 || chiffreHexa(jeton[1]) < 0)
                erreur("octet hexadécimal attendu au lieu de « " + std::string(jeton) + " »");
            octets.push_back(
                static_cast<std::uint8_t>(chiffreHexa(jeton[0]) * 16 + chiffreHexa(jeton[1])));
            debut = virgule + 1;
        }
        if (!suite)
            return octets;
        ++m_index;
        // A continuation must be a next line that is not blank. Its leading blanks are dropped
        // before it is read as more of the list.
        if (m_index >= m_lignes.size() || estBlanche(m_lignes[m_index]))
            erreur("liste d'octets interrompue");
        m_numero = static_cast<int>(m_index) + 1;
        reste = sansBlancsDebut(m_lignes[m_index]);
    }
}

void Analyseur::exigerFinDeLigne(std::string_view reste) const
{
    if (!estBlanche(reste))
        erreur("texte inattendu après la valeur");
}

// Line of the byte at `position`, counted from 1.
int numeroDeLigne(std::string_view texte, std::size_t position)
{
    return 1 + static_cast<int>(std::count(
                   texte.begin(), texte.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

void ecrireChaine(std::string& sortie, std::string_view texte)
{
    sortie += '"';
    for (const char c : texte) {
        if (c == '\\' || c == '"')
            sortie += '\\';
        sortie += c;
    }
    sortie += '"';
}

void ecrireHexa(std::string& sortie, std::uint32_t nombre, int chiffres)
{
    // Writes exactly `chiffres` lower-case hex digits, most significant first, so (0x2a, 8) gives
    // "0000002a".
    static constexpr std::string_view symboles = "0123456789abcdef";
    for (int i = chiffres - 1; i >= 0; --i)
        sortie += symboles[(nombre >> (4 * i)) & 0xF];
}

// Regedit's layout: lines of at most 80 characters, carried on by ",\" and
// two blanks.
void ecrireOctets(std::string& sortie, std::size_t debutLigne,
                  const std::vector<std::uint8_t>& octets, std::string_view finDeLigne)
{
    // After each comma, once the line holds more than 76 characters, it is broken with "\" and the
    // next one starts with two blanks. The line start counts those blanks and, on the first line,
    // the value's name. So a line is at most 80 characters with its backslash, line end not
    // counted.
    for (std::size_t i = 0; i < octets.size(); ++i) {
        ecrireHexa(sortie, octets[i], 2);
        if (i + 1 == octets.size())
            break;
        sortie += ',';
        if (sortie.size() - debutLigne > 76) {
            sortie += '\\';
            sortie += finDeLigne;
            debutLigne = sortie.size();
            sortie += "  ";
        }
    }
}

void ecrireValeur(std::string& sortie, const ValeurStockee& valeur, std::string_view finDeLigne)
{
    // The start of the value's first line, so that the name counts towards the width of the byte
    // lines.
    const std::size_t debutLigne = sortie.size();
    if (valeur.nom.empty())
        sortie += '@';
    else
        ecrireChaine(sortie, valeur.nom);
    sortie += '=';
    if (valeur.type == TypeValeur::Texte) {
        // A string with CR or LF would break the line-based format, so it is written as the
        // UTF-16LE bytes of hex(1). lireValeur turns those back into the same string.
        if (valeur.texte.find_first_of("\r\n") == std::string::npos) {
            ecrireChaine(sortie, valeur.texte);
        } else {
            sortie += "hex(1):";
            ecrireOctets(sortie, debutLigne, utf8::versUtf16Le(valeur.texte), finDeLigne);
        }
    } else if (valeur.type == TypeValeur::Dword && valeur.octets.size() == 4) {
        sortie += "dword:";
        const auto& o = valeur.octets;
        ecrireHexa(sortie, o[0] | (o[1] << 8) | (o[2] << 16) | (std::uint32_t{o[3]} << 24), 8);
    } else {
        if (valeur.type == TypeValeur::Binaire) {
            sortie += "hex:";
        } else {
            sortie += "hex(";
            const auto type = static_cast<std::uint32_t>(valeur.type);
            // The fewest hex digits for the type: 7 gives "hex(7):" and 0x20 gives "hex(20):".
            int chiffres = 1;
            while (chiffres < 8 && (type >> (4 * chiffres)) != 0)
                ++chiffres;
            ecrireHexa(sortie, type, chiffres);
            sortie += "):";
        }
        ecrireOctets(sortie, debutLigne, valeur.octets, finDeLigne);
    }
    sortie += finDeLigne;
}

// A text of one of the registry file's encodings, UTF-8, parsed.
Ruche lireUtf8(std::string_view texte)
{
    // A crash on some file systems leaves blocks of nulls: they are damage, not text.
    const std::size_t nul = texte.find('\0');
    // Only whichever fault comes first is reported. A null before any invalid byte is reported as
    // a null, and if neither is present nothing is thrown.
    const std::size_t invalide = utf8::premierOctetInvalide(texte).value_or(std::string_view::npos);
    if (nul < invalide)
        throw ErreurFormatReg(numeroDeLigne(texte, nul), "caractère nul");
    if (invalide != std::string_view::npos)
        throw ErreurFormatReg(numeroDeLigne(texte, invalide),
                              "texte qui n'est pas de l'UTF-8 valide");
    // The byte order mark is dropped before parsing, so that the header can be compared exactly.
    if (texte.starts_with(marqueOrdreOctets))
        texte.remove_prefix(marqueOrdreOctets.size());
    return Analyseur(texte).analyser();
}

// The encoding a text recognisably has when it is not one the file may have:
// by its byte order mark, or by a null in one of its first two bytes, where a
// registry export has the first letter of its header.
std::optional<std::string_view> encodageRefuse(std::string_view texte)
{
    using namespace std::string_view_literals;
    // The UTF-32LE mark begins with the UTF-16LE one, so it has to be tested before marqueUtf16Le
    // is allowed through below.
    if (texte.starts_with("\xFF\xFE\0\0"sv))
        return "UTF-32LE";
    if (texte.starts_with("\0\0\xFE\xFF"sv))
        return "UTF-32BE";
    if (texte.starts_with("\xFE\xFF"sv))
        return "UTF-16BE";
    // Exactly one null in the first two bytes points to UTF-16 without a mark, and its position
    // gives the byte order. With two nulls or none, or with fewer than two bytes, the text is
    // passed on: lireUtf8 then reports a null or a bad header.
    if (texte.starts_with(marqueUtf16Le) || texte.size() < 2 ||
        (texte[0] == '\0') == (texte[1] == '\0'))
        return std::nullopt;
    return texte[1] == '\0' ? "UTF-16LE sans marque d'ordre des octets"
                            : "UTF-16BE sans marque d'ordre des octets";
}

} // namespace

ErreurFormatReg::ErreurFormatReg(int ligne, std::string raison)
    : std::runtime_error("ligne " + std::to_string(ligne) + " : " + raison), m_ligne(ligne),
      m_raison(std::move(raison))
{}

ErreurEncodageReg::ErreurEncodageReg(std::string_view encodage)
    : std::runtime_error("encodage " + std::string(encodage) +
                         " non pris en charge ; encodages acceptés : UTF-8, et UTF-16LE avec sa "
                         "marque d'ordre des octets (export de l'Éditeur du Registre)")
{}

Ruche lireFormatReg(std::string_view texte)
{
    if (const std::optional<std::string_view> encodage = encodageRefuse(texte))
        throw ErreurEncodageReg(*encodage);
    if (!texte.starts_with(marqueUtf16Le))
        return lireUtf8(texte);
    // UTF-16LE is parsed through its UTF-8 decoding, so the whole parser works on UTF-8 only. The
    // error line is the line on which the decoded text ends.
    const utf8::DecodageUtf16 decodage = utf8::decoderUtf16Le(texte.substr(marqueUtf16Le.size()));
    if (decodage.invalide)
        throw ErreurFormatReg(numeroDeLigne(decodage.texte, decodage.texte.size()),
                              "texte qui n'est pas de l'UTF-16LE valide");
    Ruche ruche = lireUtf8(decodage.texte);
    // Set after parsing, so that writing the file back produces UTF-16LE again.
    ruche.encodage = Encodage::Utf16Le;
    return ruche;
}

std::string ecrireFormatReg(const Ruche& ruche)
{
    const bool utf16 = ruche.encodage == Encodage::Utf16Le;
    // The registry editor always ends its UTF-16 lines with CRLF.
    const std::string_view finDeLigne = ruche.finsDeLigneCrLf || utf16 ? "\r\n" : "\n";
    std::string sortie(entete);
    sortie += finDeLigne;
    // Each key is preceded by a blank line, and its path is written after the root and a
    // backslash. The empty path gives the root key alone.
    for (const SectionCle& section : ruche.sections) {
        sortie += finDeLigne;
        sortie += '[';
        sortie += racine;
        if (!section.chemin.empty()) {
            sortie += '\\';
            sortie += section.chemin;
        }
        sortie += ']';
        sortie += finDeLigne;
        for (const ValeurStockee& valeur : section.valeurs)
            ecrireValeur(sortie, valeur, finDeLigne);
    }
    sortie += finDeLigne;
    if (utf16)
        return std::string(marqueUtf16Le) + utf8::encoderUtf16Le(sortie);
    return sortie;
}

} // namespace calendrino

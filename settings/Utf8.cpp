/*
 * Reads UTF-8 one code point at a time, rejecting overlong forms, surrogates and values past
 * U+10FFFF, and writes code points back as UTF-8 or UTF-16LE. The UTF-16LE functions convert in
 * both directions. The case-blind functions compare code point by code point after upper-casing:
 * ASCII directly, anything else through a C.UTF-8 locale made once for the process. egauxSansCasse
 * and pliee build on the same upper-casing, so the texts one finds equal give the same key in the
 * other.
 */
#include "settings/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace calendrino::utf8 {

namespace {

constexpr char32_t remplacement = 0xFFFD;

// Decodes the character at `position` and moves past it; nullopt when the
// bytes there are not one well-formed character.
std::optional<char32_t> decoder(std::string_view texte, std::size_t& position)
{
    // Bytes are read as unsigned so that the masks below work whatever the sign of char.
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(texte[i]); };
    const unsigned char premier = octet(position);
    if (premier < 0x80) {
        ++position;
        return premier;
    }
    std::size_t longueur = 0;
    char32_t valeur = 0;
    char32_t minimum = 0;
    // The lead byte fixes the length and keeps its payload bits; minimum is the smallest code
    // point that length may carry. For C3 A9: 0xC3 gives length 2 and payload 0x03, then (0x03 <<
    // 6) | 0x29 is 0xE9.
    if ((premier & 0xE0) == 0xC0) {
        longueur = 2;
        valeur = premier & 0x1F;
        minimum = 0x80;
    } else if ((premier & 0xF0) == 0xE0) {
        longueur = 3;
        valeur = premier & 0x0F;
        minimum = 0x800;
    } else if ((premier & 0xF8) == 0xF0) {
        longueur = 4;
        valeur = premier & 0x07;
        minimum = 0x10000;
    } else {
        // A lone continuation byte (10xxxxxx) or a byte from F8 up starts no character.
        return std::nullopt;
    }
    if (position + longueur > texte.size())
        return std::nullopt;
    for (std::size_t i = 1; i < longueur; ++i) {
        const unsigned char suite = octet(position + i);
        if ((suite & 0xC0) != 0x80)
            return std::nullopt;
        valeur = (valeur << 6) | (suite & 0x3F);
    }
    // The overlong C0 80 decodes to 0, below the minimum 0x80 for two bytes, and is refused, as
    // are surrogate halves.
    if (valeur < minimum || valeur > 0x10FFFF || (valeur >= 0xD800 && valeur <= 0xDFFF))
        return std::nullopt;
    // The position moves only on success, so callers see the offset of the bad byte itself.
    position += longueur;
    return valeur;
}

void encoder(char32_t c, std::string& sortie)
{
    const auto ajouter = [&](char32_t octet) { sortie.push_back(static_cast<char>(octet)); };
    if (c < 0x80) {
        ajouter(c);
    } else if (c < 0x800) {
        ajouter(0xC0 | (c >> 6));
        ajouter(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ajouter(0xE0 | (c >> 12));
        ajouter(0x80 | ((c >> 6) & 0x3F));
        ajouter(0x80 | (c & 0x3F));
    } else {
        ajouter(0xF0 | (c >> 18));
        ajouter(0x80 | ((c >> 12) & 0x3F));
        ajouter(0x80 | ((c >> 6) & 0x3F));
        ajouter(0x80 | (c & 0x3F));
    }
}

// The C.UTF-8 locale for upper-casing beyond ASCII; made once, kept for the
// life of the process. Without it only ASCII letters are upper-cased.
locale_t localeUnicode()
{
    // A null locale, when C.UTF-8 is missing, is kept too, and majuscule then leaves non-ASCII
    // characters as they are.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

char32_t majuscule(char32_t c)
{
    // ASCII never needs the locale.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    const locale_t locale = localeUnicode();
    if (!locale)
        return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
}

} // namespace

std::optional<std::size_t> premierOctetInvalide(std::string_view texte)
{
    std::size_t position = 0;
    while (position < texte.size()) {
        if (!decoder(texte, position))
            return position;
    }
    return std::nullopt;
}

std::string encoderUtf16Le(std::string_view texte)
{
    std::string octets;
    octets.reserve(texte.size() * 2);
    const auto ajouter = [&](char32_t unite) {
        octets.push_back(static_cast<char>(unite & 0xFF));
        octets.push_back(static_cast<char>(unite >> 8));
    };
    std::size_t position = 0;
    while (position < texte.size()) {
        std::optional<char32_t> decode = decoder(texte, position);
        // A bad byte becomes one U+FFFD and is skipped alone, so decoding resumes at the next
        // byte.
        if (!decode) {
            decode = remplacement;
            ++position;
        }
        const char32_t c = *decode;
        // Above U+FFFF a surrogate pair is written: for U+1F600, 0xF600 >> 10 gives D83D and
        // 0xF600 & 0x3FF gives DE00.
        if (c >= 0x10000) {
            ajouter(0xD800 + ((c - 0x10000) >> 10));
            ajouter(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            ajouter(c);
        }
    }
    return octets;
}

DecodageUtf16 decoderUtf16Le(std::string_view octets)
{
    DecodageUtf16 resultat;
    resultat.texte.reserve(octets.size() / 2);
    const auto unite = [&](std::size_t i) {
        return static_cast<unsigned char>(octets[i]) |
               (char32_t{static_cast<unsigned char>(octets[i + 1])} << 8);
    };
    std::size_t i = 0;
    // A last byte left alone stops the loop and is reported as invalid after it.
    while (i + 1 < octets.size()) {
        char32_t c = unite(i);
        std::size_t longueur = 2;
        if (c >= 0xDC00 && c <= 0xDFFF)
            break;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high half needs two more bytes holding a low half; otherwise decoding stops at the
            // high half.
            if (i + 3 >= octets.size())
                break;
            const char32_t suite = unite(i + 2);
            if (suite < 0xDC00 || suite > 0xDFFF)
                break;
            c = 0x10000 + ((c - 0xD800) << 10) + (suite - 0xDC00);
            longueur = 4;
        }
        encoder(c, resultat.texte);
        i += longueur;
    }
    if (i < octets.size())
        resultat.invalide = i;
    return resultat;
}

std::vector<std::uint8_t> versUtf16Le(std::string_view texte)
{
    const std::string octets = encoderUtf16Le(texte);
    std::vector<std::uint8_t> resultat(octets.begin(), octets.end());
    resultat.insert(resultat.end(), 2, 0);
    return resultat;
}

std::optional<std::string> depuisUtf16Le(const std::vector<std::uint8_t>& octets)
{
    std::string_view vue(reinterpret_cast<const char*>(octets.data()), octets.size());
    // The null is removed only at an even length; an odd length still fails below, since its last
    // byte is left alone.
    if (vue.size() % 2 == 0 && vue.ends_with(std::string_view("\0\0", 2)))
        vue.remove_suffix(2);
    DecodageUtf16 decodage = decoderUtf16Le(vue);
    if (decodage.invalide || decodage.texte.find('\0') != std::string::npos)
        return std::nullopt;
    return std::move(decodage.texte);
}

std::optional<std::size_t> finDuPrefixeSansCasse(std::string_view texte, std::string_view prefixe)
{
    std::size_t i = 0;
    std::size_t j = 0;
    // Both texts are walked separately, since upper-casing can pair characters of different byte
    // lengths; the result is therefore an offset in texte. An empty prefix gives 0.
    while (j < prefixe.size()) {
        if (i == texte.size())
            return std::nullopt;
        const std::optional<char32_t> ct = decoder(texte, i);
        const std::optional<char32_t> cp = decoder(prefixe, j);
        if (!ct || !cp) {
            // When either text is not UTF-8, only a byte-for-byte prefix matches.
            if (texte.starts_with(prefixe))
                return prefixe.size();
            return std::nullopt;
        }
        if (majuscule(*ct) != majuscule(*cp))
            return std::nullopt;
    }
    return i;
}

std::string pliee(std::string_view texte)
{
    std::string resultat;
    // The extra byte leaves room for the 0xFF marker.
    resultat.reserve(texte.size() + 1);
    std::size_t position = 0;
    while (position < texte.size()) {
        const std::optional<char32_t> c = decoder(texte, position);
        if (!c)
            return '\xFF' + std::string(texte);
        encoder(majuscule(*c), resultat);
    }
    return resultat;
}

bool egauxSansCasse(std::string_view a, std::string_view b)
{
    const std::optional<std::size_t> fin = finDuPrefixeSansCasse(a, b);
    // "Clé" and "CLÉ" match: the prefix runs to the end of a, so a has nothing more.
    return fin && *fin == a.size();
}

} // namespace calendrino::utf8

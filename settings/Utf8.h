#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 as the registry file holds it, and the UTF-16LE of the registry's
// binary form of strings (hex(1) in an export).
namespace calendrino::utf8 {

// Offset of the first byte that does not belong to well-formed UTF-8
// (overlong forms and surrogates included); nullopt when the whole text is.
std::optional<std::size_t> premierOctetInvalide(std::string_view texte);

inline bool estValide(std::string_view texte)
{
    return !premierOctetInvalide(texte);
}

// The text as UTF-16LE, without a terminating null; a byte that is not UTF-8
// becomes U+FFFD.
std::string encoderUtf16Le(std::string_view texte);

// UTF-16LE bytes decoded into UTF-8, nulls included, as far as they are
// well-formed: `invalide` is the offset of the first unit that is not (half
// of a surrogate pair alone, a last byte alone), and `texte` what comes
// before it.
struct DecodageUtf16
{
    std::string texte;
    std::optional<std::size_t> invalide;
};
DecodageUtf16 decoderUtf16Le(std::string_view octets);

// The text as UTF-16LE followed by a terminating null, as Windows stores a
// REG_SZ; a byte that is not UTF-8 becomes U+FFFD.
std::vector<std::uint8_t> versUtf16Le(std::string_view texte);

// The UTF-8 of UTF-16LE bytes, without the terminating null if there is one.
// nullopt for an odd length, a broken surrogate pair or a null inside the text.
std::optional<std::string> depuisUtf16Le(const std::vector<std::uint8_t>& octets);

// Equality as the Windows registry compares names: letter by letter after
// upper-casing, accented letters included. Texts that are not UTF-8 are
// equal only byte for byte.
bool egauxSansCasse(std::string_view a, std::string_view b);

// When `texte` begins with `prefixe` as egauxSansCasse compares them, the
// offset in `texte` just after it; else nullopt.
std::optional<std::size_t> finDuPrefixeSansCasse(std::string_view texte, std::string_view prefixe);

// The text with every letter upper-cased as egauxSansCasse compares them, so
// that names it finds equal are equal byte for byte (a key for a hash table).
// A text that is not UTF-8 keeps its bytes behind a 0xFF byte, which no UTF-8
// text holds.
std::string pliee(std::string_view texte);

} // namespace calendrino::utf8

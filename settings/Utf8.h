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

} // namespace calendrino::utf8

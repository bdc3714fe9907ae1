#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calendrino {

// The integer written as an optional minus sign followed by decimal digits
// (leading zeros allowed), within the 32-bit signed range. Nothing else is
// accepted: no blank before or after, no plus sign, no hexadecimal form; the
// settings are written in exactly this notation, so anything else stored there
// was not written by the program. nullopt for any other text, the empty text
// included.
std::optional<std::int32_t> entierStrict(std::string_view texte);

} // namespace calendrino

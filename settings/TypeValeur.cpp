/*
 * Maps a value type to its Windows name by indexing a table in registry numbering order, so each
 * name's position must equal its type number.
 */
#include "settings/TypeValeur.h"

#include <array>
#include <string_view>

namespace calendrino {

std::string nomTypeValeur(TypeValeur type)
{
    static constexpr std::array<std::string_view, 12> noms{
        "REG_NONE",
        "REG_SZ",
        "REG_EXPAND_SZ",
        "REG_BINARY",
        "REG_DWORD",
        "REG_DWORD_BIG_ENDIAN",
        "REG_LINK",
        "REG_MULTI_SZ",
        "REG_RESOURCE_LIST",
        "REG_FULL_RESOURCE_DESCRIPTOR",
        "REG_RESOURCE_REQUIREMENTS_LIST",
        "REG_QWORD",
    };
    const auto numero = static_cast<std::uint32_t>(type);
    // Numbers past the table, such as 42, give "type 42" instead of a name.
    if (numero < noms.size())
        return std::string(noms[numero]);
    return "type " + std::to_string(numero);
}

} // namespace calendrino

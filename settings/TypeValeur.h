#pragma once

#include <cstdint>
#include <string>

namespace calendrino {

// The type of a registry value, numbered as the Windows registry numbers it
// (REG_SZ is 1, REG_DWORD is 4); any other number is a type of its own.
enum class TypeValeur : std::uint32_t {
    Texte = 1,
    Binaire = 3,
    Dword = 4,
};

// The type's Windows name ("REG_SZ", "REG_DWORD"), or "type 42" for an unnamed one.
std::string nomTypeValeur(TypeValeur type);

} // namespace calendrino

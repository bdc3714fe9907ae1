#pragma once

#include "settings/TypeValeur.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calendrino {

// One value of the registry file. A string (REG_SZ) keeps its text; any
// other type keeps its bytes.
struct ValeurStockee
{
    std::string nom; // empty for the key's default value, "@" in the file
    TypeValeur type = TypeValeur::Texte;
    std::string texte;
    std::vector<std::uint8_t> octets;
};

// One key of the file: its path under HKEY_CURRENT_USER as written, and its
// values in file order.
struct SectionCle
{
    std::string chemin;
    std::vector<ValeurStockee> valeurs;
};

// The text encodings of a registry file: UTF-8, or UTF-16LE behind a byte
// order mark, as Windows' registry editor exports.
enum class Encodage { Utf8, Utf16Le };

// The emulated HKEY_CURRENT_USER as the file holds it: its sections in file
// order, and the line ends and encoding to write it back with. A key exists when it has a
// section or when one of its subkeys has one, as an imported export would
// create it. Paths and names compare without regard to case.
struct Ruche
{
    std::vector<SectionCle> sections;
    bool finsDeLigneCrLf = false;
    Encodage encodage = Encodage::Utf8;

    bool cleExiste(std::string_view chemin) const;
    const SectionCle* section(std::string_view chemin) const;
    const ValeurStockee* valeur(std::string_view cle, std::string_view nom) const;
    // Adds an empty section at the end.
    void ajouterCle(std::string_view chemin);
    // Sets a string value, keeping the name as already written; adds the
    // value, and the key's section, when missing.
    void ecrireTexte(std::string_view cle, std::string_view nom, std::string_view texte);
};

// Why `chemin` cannot name a key of the file (an empty part, a line break,
// text that is not UTF-8); nullopt when it can. The empty path is the root.
std::optional<std::string> defautCheminCle(std::string_view chemin);

} // namespace calendrino

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Windows registry under HKEY_CURRENT_USER reached straight through its
// wide-character functions, to set up what the program's code then reads and
// to look at what it wrote. Texts are UTF-8 here, as in the program. Every
// failure of the system throws std::runtime_error.
namespace brut {

constexpr std::uint32_t chaine = 1;     // REG_SZ
constexpr std::uint32_t extensible = 2; // REG_EXPAND_SZ
constexpr std::uint32_t binaire = 3;    // REG_BINARY
constexpr std::uint32_t dword = 4;      // REG_DWORD

struct Valeur
{
    std::uint32_t type;
    std::vector<std::uint8_t> octets;

    bool operator==(const Valeur&) const = default;
};

// The values of a key by name, as stored; empty when the key is absent.
using Cle = std::map<std::string, Valeur>;

std::wstring large(std::string_view utf8);
std::string etroit(std::wstring_view utf16);

// A REG_SZ as Windows stores it: UTF-16LE with its terminating null.
Valeur enChaine(std::string_view utf8);
Valeur enDword(std::uint32_t n);

// For the messages of the checks.
std::string texte(const Valeur& valeur);
std::string texte(const Cle& cle);

// Deletes the key and everything under it; nothing when it is absent.
void effacer(std::string_view cle);
bool existe(std::string_view cle);
// Creates the key when absent.
void creer(std::string_view cle);
// Creates the key when absent and sets the value as given, bytes as they are.
void ecrire(std::string_view cle, std::string_view nom, const Valeur& valeur);
std::optional<Valeur> lire(std::string_view cle, std::string_view nom);
Cle lireCle(std::string_view cle);

// Runs Windows' reg.exe with these arguments (a command line); its exit status.
int reg(std::string_view arguments);

// A file of the temporary folder, as a Windows path.
std::string fichierTemporaire(std::string_view nom);
std::string lireFichier(const std::string& chemin);
void ecrireFichier(const std::string& chemin, std::string_view octets);

} // namespace brut

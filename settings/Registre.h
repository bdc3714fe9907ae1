#pragma once

#include "settings/TypeValeur.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calendrino {

// A key opened by a Registre; valid until fermerCle.
enum class Poignee : std::uintptr_t {};

// What opening a key gives: the key, or why it could not be opened.
struct Ouverture
{
    std::optional<Poignee> cle;
    std::string echec;
};

// A value as read: its type and, for a string (REG_SZ), its text in UTF-8.
struct ValeurLue
{
    TypeValeur type;
    std::string texte;
};

// A string value to be written: its name and its text.
struct TexteAEcrire
{
    std::string_view nom;
    std::string_view texte;
};

// The registry of the current user. Keys are named by their path under
// HKEY_CURRENT_USER, parts separated by backslashes ("Software\Calendrino");
// key paths and value names compare without regard to case. Texts are UTF-8.
// Any operation may throw ErreurRegistre when the registry itself cannot be
// used (a damaged store file).
class Registre
{
public:
    Registre() = default;
    Registre(const Registre&) = delete;
    Registre& operator=(const Registre&) = delete;
    virtual ~Registre() = default;

    // Opens the key with full access, creating it when absent.
    virtual Ouverture creerCle(std::string_view chemin) = 0;
    // Opens an existing key for reading.
    virtual Ouverture ouvrirCle(std::string_view chemin) = 0;
    // The value's type and text; nullopt when the key holds no value of that
    // name. Throws ErreurLectureRegistre when it exists but cannot be read.
    virtual std::optional<ValeurLue> lireValeur(Poignee cle, std::string_view nom) = 0;
    // Sets string values (REG_SZ) of the key, in their order, as one write
    // where the store allows it: a concurrent writer or a crash then leaves
    // all of them or none. Throws ErreurEcritureRegistre naming the value
    // that cannot be written (the first one when none can).
    virtual void ecrireTextes(Poignee cle, std::span<const TexteAEcrire> valeurs) = 0;
    // Sets one string value.
    void ecrireTexte(Poignee cle, std::string_view nom, std::string_view texte)
    {
        const TexteAEcrire valeur{nom, texte};
        ecrireTextes(cle, std::span(&valeur, 1));
    }
    virtual void fermerCle(Poignee cle) noexcept = 0;
};

// The current user's registry on this platform: the Windows registry, or
// elsewhere the file at cheminRegistreParDefaut() (RegistreFichier.h).
std::unique_ptr<Registre> registreUtilisateur();

} // namespace calendrino

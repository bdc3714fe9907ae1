#include "settings/RegistreWindows.h"

#include "settings/ErreurRegistre.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace calendrino {

namespace {

HKEY versHkey(Poignee cle)
{
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(cle));
}

Poignee versPoignee(HKEY cle)
{
    return static_cast<Poignee>(reinterpret_cast<std::uintptr_t>(cle));
}

// nullopt when the text is not UTF-8.
std::optional<std::wstring> versUtf16(std::string_view texte)
{
    if (texte.empty())
        return std::wstring();
    const int taille = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.data(),
                                             static_cast<int>(texte.size()), nullptr, 0);
    if (taille <= 0)
        return std::nullopt;
    std::wstring large(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.data(),
                          static_cast<int>(texte.size()), large.data(), taille);
    return large;
}

std::string versUtf8(std::wstring_view texte)
{
    if (texte.empty())
        return {};
    const int taille = ::WideCharToMultiByte(
        CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0, nullptr, nullptr);
    std::string etroit(static_cast<std::size_t>(taille), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), etroit.data(),
                          taille, nullptr, nullptr);
    return etroit;
}

// The system's own text for a registry error code, in the user's language.
std::string texteErreur(LSTATUS code)
{
    wchar_t* message = nullptr;
    const DWORD longueur = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (longueur == 0)
        return "erreur Windows " + std::to_string(code);
    std::wstring_view texte(message, longueur);
    while (!texte.empty() &&
           (texte.back() == L'\r' || texte.back() == L'\n' || texte.back() == L' '))
        texte.remove_suffix(1);
    std::string resultat = versUtf8(texte);
    ::LocalFree(message);
    return resultat;
}

// The value's name as Windows takes it; an empty name is the key's default value.
std::wstring nomLarge(std::string_view nom, std::string_view pourErreur, bool ecriture)
{
    std::optional<std::wstring> large = versUtf16(nom);
    if (!large) {
        if (ecriture)
            throw ErreurEcritureRegistre(pourErreur, "nom qui n'est pas de l'UTF-8 valide");
        throw ErreurLectureRegistre(pourErreur, "nom qui n'est pas de l'UTF-8 valide");
    }
    return std::move(*large);
}

} // namespace

Ouverture RegistreWindows::creerCle(std::string_view chemin)
{
    const std::optional<std::wstring> large = versUtf16(chemin);
    if (!large)
        return Ouverture{std::nullopt, "chemin de clé qui n'est pas de l'UTF-8 valide"};
    HKEY cle = nullptr;
    const LSTATUS resultat =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, large->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &cle, nullptr);
    if (resultat != ERROR_SUCCESS)
        return Ouverture{std::nullopt, texteErreur(resultat)};
    return Ouverture{versPoignee(cle), {}};
}

Ouverture RegistreWindows::ouvrirCle(std::string_view chemin)
{
    const std::optional<std::wstring> large = versUtf16(chemin);
    if (!large)
        return Ouverture{std::nullopt, "chemin de clé qui n'est pas de l'UTF-8 valide"};
    HKEY cle = nullptr;
    const LSTATUS resultat = ::RegOpenKeyExW(HKEY_CURRENT_USER, large->c_str(), 0, KEY_READ, &cle);
    if (resultat != ERROR_SUCCESS)
        return Ouverture{std::nullopt, texteErreur(resultat)};
    return Ouverture{versPoignee(cle), {}};
}

std::optional<ValeurLue> RegistreWindows::lireValeur(Poignee cle, std::string_view nom)
{
    const std::wstring nomW = nomLarge(nom, nom, false);
    std::vector<BYTE> donnees;
    DWORD type = REG_NONE;
    // The value may grow between asking its size and reading it: ask again.
    for (;;) {
        DWORD taille = static_cast<DWORD>(donnees.size());
        const LSTATUS resultat =
            ::RegQueryValueExW(versHkey(cle), nomW.c_str(), nullptr, &type,
                               donnees.empty() ? nullptr : donnees.data(), &taille);
        if (resultat == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (resultat == ERROR_MORE_DATA ||
            (resultat == ERROR_SUCCESS && donnees.empty() && taille > 0)) {
            donnees.resize(taille);
            continue;
        }
        if (resultat != ERROR_SUCCESS)
            throw ErreurLectureRegistre(nom, texteErreur(resultat));
        donnees.resize(taille);
        break;
    }
    if (type != REG_SZ)
        return ValeurLue{static_cast<TypeValeur>(type), {}};
    // A REG_SZ is not always stored with its terminating null, nor with an
    // even size: keep whole characters up to the first null.
    std::wstring texte(donnees.size() / sizeof(wchar_t), L'\0');
    std::copy(donnees.begin(),
              donnees.begin() + static_cast<std::ptrdiff_t>(texte.size() * sizeof(wchar_t)),
              reinterpret_cast<BYTE*>(texte.data()));
    texte.resize(std::wstring_view(texte.c_str()).size());
    return ValeurLue{TypeValeur::Texte, versUtf8(texte)};
}

namespace {

void ecrireUnTexte(HKEY cle, std::string_view nom, std::string_view texte)
{
    const std::wstring nomW = nomLarge(nom, nom, true);
    const std::optional<std::wstring> texteW = versUtf16(texte);
    if (!texteW)
        throw ErreurEcritureRegistre(nom, "texte qui n'est pas de l'UTF-8 valide");
    // A registry string ends at its first null: what follows would be lost.
    if (texteW->find(L'\0') != std::wstring::npos)
        throw ErreurEcritureRegistre(nom, "texte contenant un caractère nul");
    const auto taille = static_cast<DWORD>((texteW->size() + 1) * sizeof(wchar_t));
    const LSTATUS resultat = ::RegSetValueExW(
        cle, nomW.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(texteW->c_str()), taille);
    if (resultat != ERROR_SUCCESS)
        throw ErreurEcritureRegistre(nom, texteErreur(resultat));
}

} // namespace

void RegistreWindows::ecrireTextes(Poignee cle, std::span<const TexteAEcrire> valeurs)
{
    // The registry sets each value whole but has no write of several values
    // at once (its transactions, through the Kernel Transaction Manager, are
    // deprecated): they are set one after the other, and a failure stops at
    // the value that it names.
    for (const TexteAEcrire& valeur : valeurs)
        ecrireUnTexte(versHkey(cle), valeur.nom, valeur.texte);
}

void RegistreWindows::fermerCle(Poignee cle) noexcept
{
    ::RegCloseKey(versHkey(cle));
}

} // namespace calendrino

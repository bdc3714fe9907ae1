/*
 * Works the Windows registry under HKEY_CURRENT_USER through its wide-character calls, and runs
 * reg.exe and handles temporary files for the exchange test. Each function taking a key or value
 * name converts it from UTF-8 with large, then opens the key with ouvrir (read) or creerOuOuvrir
 * (create). CleOuverte closes those handles when its scope ends, including when echec throws.
 * lireCle lists value names, then reads each one back through lire.
 */
#include "tests/windows/RegistreBrut.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace brut {

namespace {

// Marked noreturn so callers can use it after a failed status check without a return path. The
// message carries the raw LSTATUS number.
[[noreturn]] void echec(std::string_view quoi, LSTATUS code)
{
    throw std::runtime_error(std::string(quoi) + " : erreur Windows " + std::to_string(code));
}

// Owns an open key.
class CleOuverte
{
public:
    // Takes ownership of an already opened handle. Copies are deleted so that RegCloseKey runs
    // once per handle.
    explicit CleOuverte(HKEY cle) : m_cle(cle) {}
    CleOuverte(const CleOuverte&) = delete;
    CleOuverte& operator=(const CleOuverte&) = delete;
    ~CleOuverte() { ::RegCloseKey(m_cle); }
    HKEY get() const { return m_cle; }

private:
    HKEY m_cle;
};

// An absent key gives nullopt instead of throwing, which lets existe, lire and lireCle treat it as
// empty. The caller owns and must close the returned handle.
std::optional<HKEY> ouvrir(std::string_view cle, REGSAM acces)
{
    HKEY resultat = nullptr;
    const LSTATUS code =
        ::RegOpenKeyExW(HKEY_CURRENT_USER, large(cle).c_str(), 0, acces, &resultat);
    if (code == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (code != ERROR_SUCCESS)
        echec("ouverture de " + std::string(cle), code);
    return resultat;
}

} // namespace

// Calls the converter twice: first with no buffer to get the count of UTF-16 units, then to fill.
// MB_ERR_INVALID_CHARS makes invalid UTF-8 return 0, which throws. Empty input returns early
// because its 0 would look like that failure.
std::wstring large(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int taille = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                             static_cast<int>(utf8.size()), nullptr, 0);
    if (taille <= 0)
        throw std::runtime_error("texte qui n'est pas de l'UTF-8");
    std::wstring resultat(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          resultat.data(), taille);
    return resultat;
}

// Same two-call pattern as large. Empty input returns early because a zero result cannot be told
// apart from a failure.
std::string etroit(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int taille = ::WideCharToMultiByte(
        CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(taille), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), resultat.data(),
                          taille, nullptr, nullptr);
    return resultat;
}

// The count includes the terminating null: "ab" is 3 units, so 6 bytes with Windows' 2-byte
// wchar_t.
Valeur enChaine(std::string_view utf8)
{
    const std::wstring t = large(utf8);
    const auto* debut = reinterpret_cast<const std::uint8_t*>(t.c_str());
    return Valeur{chaine,
                  std::vector<std::uint8_t>(debut, debut + (t.size() + 1) * sizeof(wchar_t))};
}

// Little-endian, as a REG_DWORD is stored: 0x12345678 gives bytes 78 56 34 12.
Valeur enDword(std::uint32_t n)
{
    return Valeur{dword,
                  {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                   static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}};
}

// Each byte is shown as two lowercase hex digits: 7 as a DWORD gives "type 4 : 07 00 00 00".
std::string texte(const Valeur& valeur)
{
    static constexpr char chiffres[] = "0123456789abcdef";
    std::string resultat = "type " + std::to_string(valeur.type) + " :";
    for (const std::uint8_t octet : valeur.octets) {
        resultat += ' ';
        resultat += chiffres[octet >> 4];
        resultat += chiffres[octet & 0xF];
    }
    // An odd byte count cannot be whole UTF-16 units, so only the hex is shown. Otherwise the
    // bytes are decoded, stored null included.
    if (valeur.type == chaine && valeur.octets.size() % 2 == 0) {
        std::wstring t(valeur.octets.size() / 2, L'\0');
        std::copy(valeur.octets.begin(), valeur.octets.end(),
                  reinterpret_cast<std::uint8_t*>(t.data()));
        resultat += " (" + etroit(t) + ")";
    }
    return resultat;
}

std::string texte(const Cle& cle)
{
    std::string resultat = "{";
    for (const auto& [nom, valeur] : cle)
        resultat += "\n        " + nom + " = " + texte(valeur);
    return resultat + "}";
}

// Removes subkeys and values together. An absent key counts as done.
void effacer(std::string_view cle)
{
    const LSTATUS code = ::RegDeleteTreeW(HKEY_CURRENT_USER, large(cle).c_str());
    if (code != ERROR_SUCCESS && code != ERROR_FILE_NOT_FOUND)
        echec("effacement de " + std::string(cle), code);
}

// The handle is needed only to prove the key opens, so it is closed at once.
bool existe(std::string_view cle)
{
    const std::optional<HKEY> ouverte = ouvrir(cle, KEY_READ);
    if (ouverte)
        ::RegCloseKey(*ouverte);
    return ouverte.has_value();
}

namespace {

// Opens with full access so the same handle can set values. The caller must close it.
HKEY creerOuOuvrir(std::string_view cle)
{
    HKEY h = nullptr;
    const LSTATUS code =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, large(cle).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    if (code != ERROR_SUCCESS)
        echec("création de " + std::string(cle), code);
    return h;
}

} // namespace

void creer(std::string_view cle)
{
    ::RegCloseKey(creerOuOuvrir(cle));
}

// CleOuverte closes the key even when RegSetValueExW fails and echec throws.
void ecrire(std::string_view cle, std::string_view nom, const Valeur& valeur)
{
    const CleOuverte ouverte(creerOuOuvrir(cle));
    const LSTATUS code =
        ::RegSetValueExW(ouverte.get(), large(nom).c_str(), 0, valeur.type, valeur.octets.data(),
                         static_cast<DWORD>(valeur.octets.size()));
    if (code != ERROR_SUCCESS)
        echec("écriture de " + std::string(nom), code);
}

// Queries twice: first for type and size, then into a buffer of that size. A missing key or value
// gives nullopt.
std::optional<Valeur> lire(std::string_view cle, std::string_view nom)
{
    const std::optional<HKEY> h = ouvrir(cle, KEY_READ);
    if (!h)
        return std::nullopt;
    const CleOuverte ouverte(*h);
    const std::wstring n = large(nom);
    DWORD type = 0;
    DWORD taille = 0;
    LSTATUS code = ::RegQueryValueExW(ouverte.get(), n.c_str(), nullptr, &type, nullptr, &taille);
    if (code == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (code != ERROR_SUCCESS)
        echec("lecture de " + std::string(nom), code);
    Valeur valeur{type, std::vector<std::uint8_t>(taille)};
    code =
        ::RegQueryValueExW(ouverte.get(), n.c_str(), nullptr, &type, valeur.octets.data(), &taille);
    if (code != ERROR_SUCCESS)
        echec("lecture de " + std::string(nom), code);
    // The second query may report fewer bytes than the first, so the vector is trimmed to it.
    valeur.octets.resize(taille);
    return valeur;
}

// Enumerates by index until ERROR_NO_MORE_ITEMS, then reads each value again by name. If a value
// vanishes between the two steps, .value() throws.
Cle lireCle(std::string_view cle)
{
    Cle valeurs;
    const std::optional<HKEY> h = ouvrir(cle, KEY_READ);
    if (!h)
        return valeurs;
    const CleOuverte ouverte(*h);
    for (DWORD index = 0;; ++index) {
        wchar_t nom[16384];
        // RegEnumValueW overwrites this with the name's length, so it is reset to the buffer size
        // on every pass.
        DWORD longueurNom = static_cast<DWORD>(std::size(nom));
        const LSTATUS code = ::RegEnumValueW(ouverte.get(), index, nom, &longueurNom, nullptr,
                                             nullptr, nullptr, nullptr);
        if (code == ERROR_NO_MORE_ITEMS)
            return valeurs;
        if (code != ERROR_SUCCESS)
            echec("énumération de " + std::string(cle), code);
        const std::string nomUtf8 = etroit(std::wstring_view(nom, longueurNom));
        valeurs[nomUtf8] = lire(cle, nomUtf8).value();
    }
}

// Standard handles are set invalid under STARTF_USESTDHANDLES, so reg.exe output is dropped. The
// call waits without a time limit for reg.exe to exit.
int reg(std::string_view arguments)
{
    // Kept as a mutable wstring because CreateProcessW needs a writable command line.
    std::wstring ligne = L"reg.exe " + large(arguments);
    // Without its "operation completed" lines: its exit status says it.
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = INVALID_HANDLE_VALUE;
    demarrage.hStdOutput = INVALID_HANDLE_VALUE;
    demarrage.hStdError = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION processus{};
    if (!::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &demarrage, &processus))
        echec("lancement de reg.exe", static_cast<LSTATUS>(::GetLastError()));
    ::WaitForSingleObject(processus.hProcess, INFINITE);
    // Starts at 1 so a failed GetExitCodeProcess reads as a failure, not as success.
    DWORD statut = 1;
    ::GetExitCodeProcess(processus.hProcess, &statut);
    ::CloseHandle(processus.hThread);
    ::CloseHandle(processus.hProcess);
    return static_cast<int>(statut);
}

// GetTempPathW's result ends with a backslash, so nom is appended directly.
std::string fichierTemporaire(std::string_view nom)
{
    wchar_t dossier[MAX_PATH + 1];
    const DWORD longueur = ::GetTempPathW(static_cast<DWORD>(std::size(dossier)), dossier);
    if (longueur == 0)
        echec("dossier temporaire", static_cast<LSTATUS>(::GetLastError()));
    return etroit(std::wstring_view(dossier, longueur)) + std::string(nom);
}

// Reads every byte in binary mode. The path is widened so non-ASCII names open.
std::string lireFichier(const std::string& chemin)
{
    std::ifstream flux(large(chemin).c_str(), std::ios::binary);
    if (!flux)
        throw std::runtime_error("lecture de " + chemin + " impossible");
    return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

// Truncates any previous contents. Failure is detected only through the final flush.
void ecrireFichier(const std::string& chemin, std::string_view octets)
{
    std::ofstream flux(large(chemin).c_str(), std::ios::binary | std::ios::trunc);
    flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!flux.flush())
        throw std::runtime_error("écriture de " + chemin + " impossible");
}

} // namespace brut

#pragma once

#include "settings/ParametresRegistre.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small test harness for the programs that cannot use QtTest (no Qt for
// MinGW): cases made from tables, checks that stop their case with a
// message, and a line per case on the standard output.
namespace verification {

// A check that failed: where, and what was expected.
struct Echec
{
    std::string message;
};

inline std::string texte(const std::string& t)
{
    return '"' + t + '"';
}
inline std::string texte(const char* t)
{
    return texte(std::string(t));
}
inline std::string texte(std::int64_t n)
{
    return std::to_string(n);
}
inline std::string texte(int n)
{
    return std::to_string(n);
}
inline std::string texte(std::uint32_t n)
{
    return std::to_string(n);
}
inline std::string texte(bool b)
{
    return b ? "vrai" : "faux";
}
inline std::string texte(const calendrino::Parametres& p)
{
    return "{NomBase=" + texte(p.NomBase) + ", NumDossier=" + texte(p.NumDossier) +
           ", NomDossier=" + texte(p.NomDossier) + ", NaissanceTous=" + texte(p.NaissanceTous) +
           ", MariagesTous=" + texte(p.MariagesTous) + ", DecesDepuis=" + texte(p.DecesDepuis) +
           "}";
}
inline std::string texte(const calendrino::RepliHote& r)
{
    return "{chemin=" + texte(r.chemin) + ", cleDossier=" + texte(r.cleDossier) +
           (r.lisible ? "}" : ", illisible}");
}
template <typename T> std::string texte(const std::optional<T>& valeur)
{
    return valeur ? texte(*valeur) : "(absent)";
}

inline std::string ici(const std::source_location& lieu)
{
    return std::string(lieu.file_name()) + ":" + std::to_string(lieu.line());
}

inline void verifier(bool condition, std::string_view quoi,
                     const std::source_location lieu = std::source_location::current())
{
    if (!condition)
        throw Echec{ici(lieu) + " : " + std::string(quoi)};
}

template <typename T, typename U>
void comparer(const T& obtenu, const U& attendu, std::string_view quoi,
              const std::source_location lieu = std::source_location::current())
{
    if (!(obtenu == attendu))
        throw Echec{ici(lieu) + " : " + std::string(quoi) + "\n      obtenu  : " + texte(obtenu) +
                    "\n      attendu : " + texte(attendu)};
}

// Runs `action`, which must throw an exception of type E whose what() is
// `message` (or merely throw E when `message` is empty).
template <typename E, typename F>
void exigerException(F&& action, std::string_view message, std::string_view quoi,
                     const std::source_location lieu = std::source_location::current())
{
    try {
        std::forward<F>(action)();
    } catch (const E& e) {
        if (!message.empty())
            comparer(std::string(e.what()), std::string(message), quoi, lieu);
        return;
    }
    throw Echec{ici(lieu) + " : " + std::string(quoi) + " : aucune exception"};
}

struct Cas
{
    std::string nom;
    std::function<void()> executer;
};

// One case per row of `table`, named "<groupe>/<row name>".
template <typename Ligne>
std::vector<Cas> depuisTable(std::string_view groupe, const std::vector<Ligne>& table,
                             std::function<void(const Ligne&)> executer)
{
    std::vector<Cas> cas;
    for (const Ligne& ligne : table)
        cas.push_back(Cas{std::string(groupe) + "/" + ligne.nom, [=] { executer(ligne); }});
    return cas;
}

// Runs every case, `preparer` before each; prints "ok" or "ÉCHEC" and the
// reason per case. Returns the number of failed cases.
inline int executer(const std::vector<Cas>& cas, const std::function<void()>& preparer)
{
    int echecs = 0;
    for (const Cas& c : cas) {
        std::string raison;
        try {
            preparer();
            c.executer();
        } catch (const Echec& e) {
            raison = e.message;
        } catch (const std::exception& e) {
            raison = std::string("exception inattendue : ") + e.what();
        }
        if (raison.empty()) {
            std::cout << "ok     " << c.nom << '\n';
        } else {
            ++echecs;
            std::cout << "ÉCHEC  " << c.nom << "\n      " << raison << '\n';
        }
    }
    std::cout << cas.size() - static_cast<std::size_t>(echecs) << " réussis, " << echecs
              << " en échec\n";
    std::cout.flush();
    return echecs;
}

} // namespace verification

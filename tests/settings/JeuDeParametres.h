#pragma once

#include "settings/ParametresRegistre.h"
#include "settings/Ruche.h"

#include <optional>
#include <string>
#include <string_view>

// The complete sets of settings that the tests' writers save, each telling
// which it is, so that a set made of two saves is seen at once.
namespace aide {

// The i-th set of the writer `marque` (none: "base 5", "Dossier é 5").
inline calendrino::Parametres jeuDeParametres(long i, std::string_view marque = {})
{
    const std::string suffixe =
        (marque.empty() ? std::string() : std::string(marque) + " ") + std::to_string(i);
    return calendrino::Parametres{"base " + suffixe,
                                  std::to_string(i % 100),
                                  "Dossier é " + suffixe,
                                  static_cast<std::int32_t>(i % 3 - 1),
                                  static_cast<std::int32_t>((i + 1) % 3 - 1),
                                  static_cast<std::int32_t>(i)};
}

// The set that the file holds, nullopt when it holds none of its values yet.
// A value missing, or a number that is not one, reads as a mark that no set
// has.
inline std::optional<calendrino::Parametres> jeuStocke(const calendrino::Ruche& ruche)
{
    const auto texte = [&](const char* nom) -> std::optional<std::string> {
        const calendrino::ValeurStockee* valeur = ruche.valeur("Software\\Calendrino", nom);
        return valeur ? std::optional<std::string>(valeur->texte) : std::nullopt;
    };
    const auto nombre = [&](const char* nom) {
        const std::optional<std::string> lu = texte(nom);
        try {
            return lu ? std::stoi(*lu) : -99;
        } catch (const std::exception&) {
            return -99;
        }
    };
    const char* const noms[] = {"NomBase",       "NumDossier",   "NomDossier",
                                "NaissanceTous", "MariagesTous", "DecesDepuis"};
    bool aucune = true;
    for (const char* nom : noms)
        aucune = aucune && !texte(nom);
    if (aucune)
        return std::nullopt;
    return calendrino::Parametres{texte("NomBase").value_or("(absent)"),
                                  texte("NumDossier").value_or("(absent)"),
                                  texte("NomDossier").value_or("(absent)"),
                                  nombre("NaissanceTous"),
                                  nombre("MariagesTous"),
                                  nombre("DecesDepuis")};
}

// The set that `lu` should be, going by its NomBase ("base A 12" is the
// 12th of A); nullopt when NomBase names none.
inline std::optional<calendrino::Parametres> jeuAttendu(const calendrino::Parametres& lu)
{
    const std::string_view nomBase = lu.NomBase;
    if (!nomBase.starts_with("base "))
        return std::nullopt;
    const std::string_view reste = nomBase.substr(5);
    const std::size_t blanc = reste.rfind(' ');
    const std::string_view marque =
        blanc == std::string_view::npos ? std::string_view() : reste.substr(0, blanc);
    const std::string_view numero =
        blanc == std::string_view::npos ? reste : reste.substr(blanc + 1);
    try {
        return jeuDeParametres(std::stol(std::string(numero)), marque);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace aide

#include "settings/EntierStrict.h"

#include <charconv>

namespace calendrino {

std::optional<std::int32_t> entierStrict(std::string_view texte)
{
    // from_chars takes exactly this notation: an optional '-', then digits.
    std::int32_t valeur = 0;
    const char* fin = texte.data() + texte.size();
    const auto [arret, erreur] = std::from_chars(texte.data(), fin, valeur);
    if (erreur != std::errc() || arret != fin)
        return std::nullopt;
    return valeur;
}

} // namespace calendrino

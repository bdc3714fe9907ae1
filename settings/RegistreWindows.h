#pragma once

#include "settings/Registre.h"

namespace calendrino {

// The Windows registry under HKEY_CURRENT_USER, through its wide-character
// functions: texts go to and from UTF-16, so every character the user can
// type is kept, whatever the system's 8-bit code page. Values the host
// program wrote through the 8-bit functions are read converted by Windows.
class RegistreWindows : public Registre
{
public:
    Ouverture creerCle(std::string_view chemin) override;
    Ouverture ouvrirCle(std::string_view chemin) override;
    std::optional<ValeurLue> lireValeur(Poignee cle, std::string_view nom) override;
    void ecrireTextes(Poignee cle, std::span<const TexteAEcrire> valeurs) override;
    void fermerCle(Poignee cle) noexcept override;
};

} // namespace calendrino

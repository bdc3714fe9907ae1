#pragma once

#include "settings/Registre.h"

namespace calendrino {

// A key of a Registre held open for one operation of the settings store and
// closed when it goes, also on failure. A key that could not be opened reads
// as empty and refuses every write with the reason it could not be opened.
class CleOuverte
{
public:
    CleOuverte(Registre& registre, Ouverture ouverture)
        : m_registre(registre), m_ouverture(std::move(ouverture))
    {}
    CleOuverte(const CleOuverte&) = delete;
    CleOuverte& operator=(const CleOuverte&) = delete;
    ~CleOuverte();

    // nullopt when the value is absent or the key is not open.
    std::optional<ValeurLue> lire(std::string_view nom) const;
    // As one write (Registre::ecrireTextes). Throws ErreurEcritureRegistre
    // naming the value that cannot be written.
    void ecrireTextes(std::span<const TexteAEcrire> valeurs) const;

private:
    Registre& m_registre;
    const Ouverture m_ouverture;
};

} // namespace calendrino

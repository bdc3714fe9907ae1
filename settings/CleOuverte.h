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
    // Throws ErreurEcritureRegistre naming the value when it cannot be written.
    void ecrireTexte(std::string_view nom, std::string_view texte) const;

private:
    Registre& m_registre;
    const Ouverture m_ouverture;
};

} // namespace calendrino

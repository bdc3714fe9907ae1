/*
 * Holds an Ouverture for one operation. Reads and writes reach the Registre only when the key
 * opened, and the destructor closes it.
 */
#include "settings/CleOuverte.h"

#include "settings/ErreurRegistre.h"

namespace calendrino {

CleOuverte::~CleOuverte()
{
    if (m_ouverture.cle)
        m_registre.fermerCle(*m_ouverture.cle);
}

std::optional<ValeurLue> CleOuverte::lire(std::string_view nom) const
{
    if (!m_ouverture.cle)
        return std::nullopt;
    return m_registre.lireValeur(*m_ouverture.cle, nom);
}

void CleOuverte::ecrireTextes(std::span<const TexteAEcrire> valeurs) const
{
    // An empty batch returns before the open check, so it never throws, even on an unopened key.
    if (valeurs.empty())
        return;
    if (!m_ouverture.cle)
        throw ErreurEcritureRegistre(valeurs.front().nom, m_ouverture.echec);
    m_registre.ecrireTextes(*m_ouverture.cle, valeurs);
}

} // namespace calendrino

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

void CleOuverte::ecrireTexte(std::string_view nom, std::string_view texte) const
{
    if (!m_ouverture.cle)
        throw ErreurEcritureRegistre(nom, m_ouverture.echec);
    m_registre.ecrireTexte(*m_ouverture.cle, nom, texte);
}

} // namespace calendrino

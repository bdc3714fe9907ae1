#include "cli/Sortie.h"

#include "cli/EchecCommande.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

Sortie::Sortie(const std::optional<QString>& fichier,
               std::function<bool(const QByteArray&)> standard)
    : m_standard(std::move(standard))
{
    if (!fichier)
        return;
    m_fichier = std::make_unique<QSaveFile>(*fichier);
    if (!m_fichier->open(QIODevice::WriteOnly)) {
        throw EchecCommande(Statut::Option, u"Valeur incorrecte pour --sortie : « %1 » (%2)."_s.arg(
                                                *fichier, m_fichier->errorString()));
    }
}

void Sortie::ecrire(const QByteArray& octets)
{
    if (!m_fichier) {
        if (!m_standard(octets))
            throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire sur la sortie standard."_s);
        return;
    }
    if (m_fichier->write(octets) != octets.size() || !m_fichier->commit()) {
        throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire « %1 » : %2."_s.arg(
                                                  m_fichier->fileName(), m_fichier->errorString()));
    }
}

} // namespace calendrino

/*
 * Collects export bytes in a 64 KiB buffer and flushes them to one of three destinations: a
 * replacement file, a direct writer, or the standard-output callback. The constructor picks the
 * destination from the kind of file named, and terminer flushes the rest before committing or
 * closing it. Every failure is thrown as EchecCommande with the file's displayable name.
 * refuserSortieSur stops --sortie from naming a protected file.
 */
#include "cli/Sortie.h"

#include "cli/EchecCommande.h"
#include "cli/LigneDeCommande.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Written to the destination by blocks of this size.
constexpr qsizetype kBloc = 64 * 1024;

[[noreturn]] void sortieIncorrecte(const QString& fichier, const QString& raison)
{
    throw EchecCommande(Statut::Option, u"Valeur incorrecte pour --sortie : « %1 » (%2)."_s.arg(
                                            nomAffichable(fichier), raison));
}

} // namespace

Sortie::Sortie(const std::optional<QString>& fichier,
               std::function<bool(const QByteArray&)> standard)
    : m_standard(std::move(standard))
{
    // Without --sortie every block goes to the `standard` callback.
    if (!fichier)
        return;
    m_nom = *fichier;
    const QByteArray nom = nomSysteme(m_nom);
    // What is not a regular file or a new name is written into directly and never replaced.
    if (accesSortie(nom) == AccesSortie::Direct) {
        if (!m_direct.ouvrir(nom))
            sortieIncorrecte(m_nom, m_direct.raison());
        return;
    }
    m_remplacement = std::make_unique<RemplacementFichier>();
    if (!m_remplacement->ouvrir(nom))
        sortieIncorrecte(m_nom, m_remplacement->raison());
}

void Sortie::ecrire(QByteArrayView octets)
{
    m_tampon.append(octets);
    // A block is flushed once the buffer reaches 64 KiB; smaller exports are written whole by
    // terminer.
    if (m_tampon.size() >= kBloc)
        vider();
}

void Sortie::ecrire(QStringView texte)
{
    ecrire(texte.toUtf8());
}

void Sortie::terminer()
{
    vider();
    // Only here does the new version take the old file's place, so a failure earlier leaves the
    // old file untouched.
    if (m_remplacement && !m_remplacement->terminer())
        echec(m_remplacement->raison());
    if (m_direct.estOuverte() && !m_direct.fermer())
        echec(m_direct.raison());
}

void Sortie::vider()
{
    if (m_tampon.isEmpty())
        return;
    if (m_remplacement) {
        if (!m_remplacement->ecrire(m_tampon))
            echec(m_remplacement->raison());
    } else if (m_direct.estOuverte()) {
        if (!m_direct.ecrire(m_tampon))
            echec(m_direct.raison());
    } else if (!m_standard(m_tampon)) {
        throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire sur la sortie standard."_s);
    }
    // The buffer is emptied only after a successful write; a failed one throws first.
    m_tampon.resize(0);
}

void Sortie::echec(const QString& raison) const
{
    throw EchecCommande(Statut::Ecriture,
                        u"Impossible d'écrire « %1 » : %2."_s.arg(nomAffichable(m_nom), raison));
}

void refuserSortieSur(const QString& fichier, const QByteArray& protege, const QString& quoi)
{
    const std::optional<IdentiteFichier> sortie = identiteFichier(nomSysteme(fichier));
    // When `fichier` leads nowhere nothing is refused, and when `protege` leads nowhere the
    // identities never match.
    if (sortie && sortie == identiteFichier(protege))
        sortieIncorrecte(fichier, u"c'est %1, que l'export remplacerait"_s.arg(quoi));
}

} // namespace calendrino

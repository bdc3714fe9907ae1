#include "cli/Sortie.h"

#include "cli/EchecCommande.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Written to the destination by blocks of this size.
constexpr qsizetype kBloc = 64 * 1024;

// Whether `chemin` leads, through its links, to one of the open descriptors
// of a process (/dev/stdout, /dev/fd/1, /proc/self/fd/1): writing to it
// continues what that descriptor was opened for, even on a regular file.
bool estUnDescripteur(const QString& chemin)
{
    static const QRegularExpression descripteurs(u"^/proc/[^/]+(/task/[^/]+)?/fd$"_s);
    QFileInfo lien(chemin);
    // As many links as the system follows.
    for (int saut = 0; saut < 40; ++saut) {
        if (descripteurs.match(lien.absoluteDir().canonicalPath()).hasMatch())
            return true;
        if (!lien.isSymLink())
            return false;
        lien.setFile(lien.symLinkTarget());
    }
    return false;
}

// What is not a regular file (nor a folder, which cannot be written) is
// written straight into: replacing it would put a regular file in place of
// a pipe or of a device, for every program that uses it.
bool ecrireDirectement(const QString& chemin)
{
    const QFileInfo fichier(chemin);
    return fichier.exists() && !fichier.isDir() && (!fichier.isFile() || estUnDescripteur(chemin));
}

[[noreturn]] void sortieIncorrecte(const QString& fichier, const QString& raison)
{
    throw EchecCommande(Statut::Option,
                        u"Valeur incorrecte pour --sortie : « %1 » (%2)."_s.arg(fichier, raison));
}

} // namespace

Sortie::Sortie(const std::optional<QString>& fichier,
               std::function<bool(const QByteArray&)> standard)
    : m_standard(std::move(standard))
{
    if (!fichier)
        return;
    m_nom = *fichier;
    if (ecrireDirectement(m_nom)) {
        if (!m_direct.ouvrir(m_nom))
            sortieIncorrecte(m_nom, m_direct.raison());
        return;
    }
    m_remplacement = std::make_unique<QSaveFile>(m_nom);
    if (!m_remplacement->open(QIODevice::WriteOnly))
        sortieIncorrecte(m_nom, m_remplacement->errorString());
}

void Sortie::ecrire(QByteArrayView octets)
{
    m_tampon.append(octets);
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
    if (m_remplacement && !m_remplacement->commit())
        echec(m_remplacement->errorString());
    if (m_direct.estOuverte() && !m_direct.fermer())
        echec(m_direct.raison());
}

void Sortie::vider()
{
    if (m_tampon.isEmpty())
        return;
    if (m_remplacement) {
        if (m_remplacement->write(m_tampon) != m_tampon.size())
            echec(m_remplacement->errorString());
    } else if (m_direct.estOuverte()) {
        if (!m_direct.ecrire(m_tampon))
            echec(m_direct.raison());
    } else if (!m_standard(m_tampon)) {
        throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire sur la sortie standard."_s);
    }
    m_tampon.resize(0);
}

void Sortie::echec(const QString& raison) const
{
    throw EchecCommande(Statut::Ecriture, u"Impossible d'écrire « %1 » : %2."_s.arg(m_nom, raison));
}

} // namespace calendrino

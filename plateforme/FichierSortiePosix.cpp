#include "plateforme/FichierSortie.h"

#include "plateforme/EcritureCompletePosix.h"
#include "plateforme/RaisonPosix.h"

#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// As many links as the system follows in one name.
constexpr int kLiensMax = 40;

QByteArray dossierDe(const QByteArray& nom)
{
    const qsizetype barre = nom.lastIndexOf('/');
    if (barre < 0)
        return "."_ba;
    return barre == 0 ? "/"_ba : nom.left(barre);
}

// The target of the link `nom`, from the link's folder when relative;
// nullopt when `nom` is no link.
std::optional<QByteArray> cibleDuLien(const QByteArray& nom)
{
    char cible[PATH_MAX];
    const ssize_t taille = ::readlink(nom.constData(), cible, sizeof cible);
    if (taille < 0)
        return std::nullopt;
    const QByteArray lue(cible, taille);
    return lue.startsWith('/') ? lue : dossierDe(nom) + '/' + lue;
}

// `nom` once the links at its end are followed: what the system would open.
// nullopt (errno ELOOP) when they go round.
std::optional<QByteArray> suivreLiens(QByteArray nom)
{
    for (int saut = 0; saut < kLiensMax; ++saut) {
        std::optional<QByteArray> cible = cibleDuLien(nom);
        if (!cible)
            return nom;
        nom = std::move(*cible);
    }
    errno = ELOOP;
    return std::nullopt;
}

// Whether `nom` leads, through its links, to one of the open descriptors of
// a process (/dev/stdout, /dev/fd/1, /proc/self/fd/1): writing to it
// continues what that descriptor was opened for, even on a regular file.
bool meneAUnDescripteur(QByteArray nom)
{
    static const QRegularExpression descripteurs(u"^/proc/[^/]+(/task/[^/]+)?/fd$"_s);
    for (int saut = 0; saut < kLiensMax; ++saut) {
        char dossier[PATH_MAX];
        if (::realpath(dossierDe(nom).constData(), dossier) &&
            descripteurs.match(QString::fromLocal8Bit(dossier)).hasMatch())
            return true;
        std::optional<QByteArray> cible = cibleDuLien(nom);
        if (!cible)
            return false;
        nom = std::move(*cible);
    }
    return false;
}

} // namespace

AccesSortie accesSortie(const QByteArray& nom)
{
    struct stat etat
    {
    };
    // A folder is left to the replacement, which refuses it.
    if (::stat(nom.constData(), &etat) != 0 || S_ISDIR(etat.st_mode))
        return AccesSortie::Remplacement;
    // Replacing anything else would put a regular file in place of a pipe or
    // of a device, for every program that uses it.
    if (!S_ISREG(etat.st_mode) || meneAUnDescripteur(nom))
        return AccesSortie::Direct;
    return AccesSortie::Remplacement;
}

std::optional<IdentiteFichier> identiteFichier(const QByteArray& nom)
{
    struct stat etat
    {
    };
    if (::stat(nom.constData(), &etat) != 0)
        return std::nullopt;
    return IdentiteFichier{std::uint64_t(etat.st_dev), std::uint64_t(etat.st_ino)};
}

RemplacementFichier::~RemplacementFichier()
{
    if (m_descripteur >= 0)
        ::close(m_descripteur);
    if (!m_temporaire.isEmpty())
        ::unlink(m_temporaire.constData());
}

bool RemplacementFichier::echec(int erreur)
{
    m_raison = raisonSysteme(erreur);
    return false;
}

bool RemplacementFichier::ouvrir(const QByteArray& nom)
{
    const std::optional<QByteArray> cible = suivreLiens(nom);
    if (!cible)
        return echec(errno);
    m_cible = *cible;
    struct stat ancien
    {
    };
    const bool existe = ::stat(m_cible.constData(), &ancien) == 0;
    if (existe && S_ISDIR(ancien.st_mode))
        return echec(EISDIR);
    // A file without a name until it is complete: a run killed before leaves
    // nothing behind.
    m_descripteur = ::open(dossierDe(m_cible).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_descripteur < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without such files: the new version is named at once.
        QByteArray modele = m_cible + ".XXXXXX";
        m_descripteur = ::mkostemp(modele.data(), O_CLOEXEC);
        if (m_descripteur >= 0) {
            m_temporaire = modele;
            const mode_t masque = ::umask(0);
            ::umask(masque);
            if (!existe && ::fchmod(m_descripteur, 0666 & ~masque) != 0)
                return echec(errno);
        }
    }
    if (m_descripteur < 0)
        return echec(errno);
    if (existe && ::fchmod(m_descripteur, ancien.st_mode & 07777) != 0)
        return echec(errno);
    return true;
}

bool RemplacementFichier::ecrire(QByteArrayView octets)
{
    if (const int erreur = ecrireTout(m_descripteur, octets))
        return echec(erreur);
    return true;
}

bool RemplacementFichier::terminer()
{
    if (::fsync(m_descripteur) != 0)
        return echec(errno);
    if (m_temporaire.isEmpty()) {
        const QByteArray anonyme = "/proc/self/fd/"_ba + QByteArray::number(m_descripteur);
        const QByteArray prefixe = m_cible + ".nouveau-" + QByteArray::number(::getpid()) + '-';
        for (int essai = 0; m_temporaire.isEmpty(); ++essai) {
            const QByteArray nom = prefixe + QByteArray::number(essai);
            if (::linkat(AT_FDCWD, anonyme.constData(), AT_FDCWD, nom.constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                m_temporaire = nom;
            else if (errno != EEXIST || essai == 99)
                return echec(errno);
        }
    }
    // Closed whatever close() says: retrying could close another file.
    if (::close(std::exchange(m_descripteur, -1)) != 0 && errno != EINTR)
        return echec(errno);
    if (::rename(m_temporaire.constData(), m_cible.constData()) != 0)
        return echec(errno);
    m_temporaire.clear();
    // The new file is in place: a folder that cannot be flushed (some file
    // systems cannot) leaves the rename as durable as they make it.
    const int dossier = ::open(dossierDe(m_cible).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    return true;
}

} // namespace calendrino

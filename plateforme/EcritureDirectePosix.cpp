#include "plateforme/EcritureDirecte.h"

#include "plateforme/RaisonPosix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace calendrino {

EcritureDirecte::~EcritureDirecte()
{
    if (m_descripteur >= 0)
        ::close(m_descripteur);
}

bool EcritureDirecte::ouvrir(const QByteArray& nom)
{
    // Never the controlling terminal of a program that has none.
    do {
        m_descripteur = ::open(nom.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    } while (m_descripteur < 0 && errno == EINTR);
    if (m_descripteur < 0)
        m_raison = raisonSysteme(errno);
    return m_descripteur >= 0;
}

bool EcritureDirecte::ecrire(QByteArrayView octets)
{
    const char* debut = octets.data();
    qsizetype reste = octets.size();
    while (reste > 0) {
        const ssize_t ecrits = ::write(m_descripteur, debut, std::size_t(reste));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits < 0) {
            m_raison = raisonSysteme(errno);
            return false;
        }
        debut += ecrits;
        reste -= ecrits;
    }
    return true;
}

bool EcritureDirecte::fermer()
{
    if (m_descripteur < 0)
        return true;
    const int descripteur = m_descripteur;
    m_descripteur = -1;
    // Closed whatever close() says: retrying could close another file.
    if (::close(descripteur) != 0 && errno != EINTR) {
        m_raison = raisonSysteme(errno);
        return false;
    }
    return true;
}

} // namespace calendrino

/*
 * Opens a file for appending and writes to it directly with POSIX calls. Each failure's reason is
 * kept in m_raison through raisonSysteme. The descriptor is closed by fermer or, when fermer is
 * not called, by the destructor.
 */
#include "plateforme/EcritureDirecte.h"

#include "plateforme/EcritureCompletePosix.h"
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
        // Retried only on EINTR. Opening a named pipe waits for a reader, and a signal can
        // interrupt that wait.
        m_descripteur = ::open(nom.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    } while (m_descripteur < 0 && errno == EINTR);
    if (m_descripteur < 0)
        m_raison = raisonSysteme(errno);
    return m_descripteur >= 0;
}

bool EcritureDirecte::ecrire(QByteArrayView octets)
{
    if (const int erreur = ecrireTout(m_descripteur, octets)) {
        m_raison = raisonSysteme(erreur);
        return false;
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

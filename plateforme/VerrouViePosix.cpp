/*
 * Takes and tests an exclusive fcntl record lock held through one open descriptor, which VerrouVie
 * owns and closes. The system drops the lock when that descriptor closes or the process ends.
 */
#include "plateforme/VerrouVie.h"

#include "plateforme/RaisonPosix.h"

#include <QFile>

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace calendrino {

namespace {

// A lock of the whole file. Record locks, not flock: a process can look at
// one without taking it.
struct flock toutLeFichier(short type)
{
    // Zeroed, so l_start and l_len are 0: the zone runs from the start to the end of the file,
    // however the file grows.
    struct flock zone
    {
    };
    zone.l_type = type;
    zone.l_whence = SEEK_SET;
    return zone;
}

} // namespace

std::variant<std::optional<VerrouVie>, QString> VerrouVie::prendre(const QString& chemin)
{
    const int descripteur = ::open(QFile::encodeName(chemin).constData(),
                                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descripteur < 0)
        return raisonSysteme(errno);
    struct flock zone = toutLeFichier(F_WRLCK);
    // F_SETLK does not wait: EACCES or EAGAIN means another process holds the lock.
    if (::fcntl(descripteur, F_SETLK, &zone) != 0) {
        const int erreur = errno;
        ::close(descripteur);
        if (erreur == EACCES || erreur == EAGAIN)
            return std::optional<VerrouVie>();
        return raisonSysteme(erreur);
    }
    return std::optional<VerrouVie>(VerrouVie(descripteur));
}

bool VerrouVie::tenu(const QString& chemin)
{
    const int descripteur =
        ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descripteur < 0)
        return false;
    struct flock zone = toutLeFichier(F_WRLCK);
    // F_GETLK sets l_type to F_UNLCK when nothing would block the lock; a file that cannot be
    // opened counts as not held.
    const bool tenu = ::fcntl(descripteur, F_GETLK, &zone) == 0 && zone.l_type != F_UNLCK;
    ::close(descripteur);
    return tenu;
}

VerrouVie::VerrouVie(VerrouVie&& autre) noexcept
    : m_descripteur(std::exchange(autre.m_descripteur, -1))
{}

VerrouVie& VerrouVie::operator=(VerrouVie&& autre) noexcept
{
    // The swap hands this object's old descriptor to autre, which closes it when destroyed.
    std::swap(m_descripteur, autre.m_descripteur);
    return *this;
}

VerrouVie::~VerrouVie()
{
    if (m_descripteur >= 0)
        ::close(m_descripteur);
}

} // namespace calendrino

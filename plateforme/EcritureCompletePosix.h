#pragma once

#include <QByteArrayView>

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace calendrino {

// Writes all of `octets` to `descripteur`, again after a write cut short or
// interrupted, so that the write that fails (the disk filling up) says why:
// 0, or that error number.
inline int ecrireTout(int descripteur, QByteArrayView octets)
{
    const char* debut = octets.data();
    qsizetype reste = octets.size();
    while (reste > 0) {
        const ssize_t ecrits = ::write(descripteur, debut, std::size_t(reste));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits < 0)
            return errno;
        debut += ecrits;
        reste -= ecrits;
    }
    return 0;
}

} // namespace calendrino

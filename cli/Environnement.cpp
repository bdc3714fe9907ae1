#include "cli/Environnement.h"

#include <cstdio>

namespace calendrino {

bool ecrireSortieStandard(const QByteArray& octets)
{
    const std::size_t taille = std::size_t(octets.size());
    return std::fwrite(octets.constData(), 1, taille, stdout) == taille && std::fflush(stdout) == 0;
}

void ecrireErreurStandard(const QString& ligne)
{
    const QByteArray octets = ligne.toUtf8() + '\n';
    std::fwrite(octets.constData(), 1, std::size_t(octets.size()), stderr);
    std::fflush(stderr);
}

} // namespace calendrino

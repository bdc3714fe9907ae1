#include "plateforme/Reseau.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace calendrino {

namespace {

sockaddr_in bouclageLocal(quint16 port)
{
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return adresse;
}

// The port that a listening socket would get for `port` (0: any), or 0
// when it cannot. Address reuse as a server sets it, so that connections
// still closing do not count.
quint16 essayer(quint16 port)
{
    const int prise = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0)
        return 0;
    const int oui = 1;
    ::setsockopt(prise, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in adresse = bouclageLocal(port);
    socklen_t taille = sizeof adresse;
    quint16 lie = 0;
    if (::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
        ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &taille) == 0)
        lie = ntohs(adresse.sin_port);
    ::close(prise);
    return lie;
}

} // namespace

quint16 portLocalLibre(quint16 prefere)
{
    if (prefere != 0) {
        if (const quint16 port = essayer(prefere))
            return port;
    }
    return essayer(0);
}

bool portLocalEcoute(quint16 port)
{
    const int prise = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0)
        return false;
    const sockaddr_in adresse = bouclageLocal(port);
    const bool ecoute =
        ::connect(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(prise);
    return ecoute;
}

} // namespace calendrino

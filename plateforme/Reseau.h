#pragma once

#include <QtGlobal>

// The loopback interface, where the user's database engine listens.
namespace calendrino {

// A port of 127.0.0.1 on which nothing listens now: `prefere` when it is
// free, else one the system gives; 0 when there is none.
quint16 portLocalLibre(quint16 prefere);

// Whether a process accepts connections on 127.0.0.1 at `port`.
bool portLocalEcoute(quint16 port);

} // namespace calendrino

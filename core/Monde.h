#pragma once

#include "core/Demarrage.h"
#include "plateforme/Arret.h"
#include "settings/Registre.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace calendrino {

// The outside world that both fronts meet, each part with its working
// default: the system clock, the start-up wait that a stop cuts short, the
// current user's settings store, and the stop signals. A front adds what
// it alone needs (ServicesFenetre, Environnement); a test replaces what it
// must and leaves the rest as it is.
struct Monde
{
    std::function<QDateTime()> maintenant = [] { return QDateTime::currentDateTime(); };
    Attente attendre = attendreSaufArret;
    std::function<std::unique_ptr<Registre>()> registre = [] { return registreUtilisateur(); };
    // The signal that asked the program to stop; 0 while none did.
    std::function<int()> arret = arretDemande;
};

} // namespace calendrino

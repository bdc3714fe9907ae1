#pragma once

#include "core/Demarrage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace calendrino {

class Registre;

// What calendrino-cli needs of the world, so that a test can stand in for it:
// the clock, the start-up wait, the settings store, the two output streams
// and the stop requests.
struct Environnement
{
    std::function<QDateTime()> maintenant;
    Attente attendre;
    std::function<std::unique_ptr<Registre>()> registre;
    // The name of the file that holds the settings store (the system's
    // bytes), which --sortie must never replace; nullopt when the store is no
    // file of its own.
    std::function<std::optional<QByteArray>()> fichierRegistre = [] {
        return std::optional<QByteArray>();
    };
    // Writes the whole output; false when it could not be written.
    std::function<bool(const QByteArray& octets)> sortie;
    // Writes one message line to standard error.
    std::function<void(const QString& ligne)> erreur;
    // The signal that asked the run to stop; 0 while none did.
    std::function<int()> arret = [] { return 0; };

    // The system clock, a sleep that a stop cuts short, the current user's
    // registry read once for the run, standard output and standard error,
    // and the stop signals.
    static Environnement systeme();
};

} // namespace calendrino

#pragma once

#include "core/Monde.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace calendrino {

// Standard output, whole: false when it could not be written.
bool ecrireSortieStandard(const QByteArray& octets);
// One message line on standard error.
void ecrireErreurStandard(const QString& ligne);

// What calendrino-cli needs of the world beyond Monde, so that a test can
// stand in for it, each with the real one by default: the two output
// streams.
struct Environnement : Monde
{
    // Writes the whole output; false when it could not be written.
    std::function<bool(const QByteArray& octets)> sortie = ecrireSortieStandard;
    // Writes one message line to standard error.
    std::function<void(const QString& ligne)> erreur = ecrireErreurStandard;
};

} // namespace calendrino

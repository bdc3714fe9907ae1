#pragma once

#include "core/Monde.h"
#include "plateforme/Plateforme.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace calendrino {

// Standard output, whole: false when it could not be written.
bool ecrireSortieStandard(const QByteArray& octets);
// One message line on standard error.
void ecrireErreurStandard(const QString& ligne);
// On a terminal, `texte` in place of the progress line shown so far (an
// empty text clears it); nothing elsewhere.
void afficherProgression(const QString& texte);
// The current user's settings file, read once for the run: calendrino-cli
// never writes the settings, however many values the start-up asks for.
std::unique_ptr<Registre> registreLuUneFois();
// The name of that file (the system's bytes); nullopt without a home folder.
std::optional<QByteArray> fichierRegistreParDefaut();

// What calendrino-cli needs of the world beyond Monde, so that a test can
// stand in for it, each with the real one by default: the settings read
// once, the file that holds them, and the two output streams.
struct Environnement : Monde
{
    Environnement() { registre = registreLuUneFois; }

    // The name of the file that holds the settings store (the system's
    // bytes), which --sortie must never replace; nullopt when the store is no
    // file of its own.
    std::function<std::optional<QByteArray>()> fichierRegistre = fichierRegistreParDefaut;
    // Writes the whole output; false when it could not be written.
    std::function<bool(const QByteArray& octets)> sortie = ecrireSortieStandard;
    // Whether that output is a terminal, which a PDF would only garble.
    std::function<bool()> sortieEstUnTerminal = sortieStandardEstUnTerminal;
    // Writes one message line to standard error.
    std::function<void(const QString& ligne)> erreur = ecrireErreurStandard;
    // Shows how far a long run is, on a terminal.
    std::function<void(const QString& texte)> progression = afficherProgression;
};

} // namespace calendrino

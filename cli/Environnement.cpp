#include "cli/Environnement.h"

#include "plateforme/Terminal.h"
#include "settings/ErreurRegistre.h"
#include "settings/Registre.h"
#include "settings/RegistreFichier.h"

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

void afficherProgression(const QString& texte)
{
    if (!erreurSurTerminal())
        return;
    // Back to the start of the line, the text, the rest of the line cleared.
    const QByteArray octets = '\r' + texte.toUtf8() + "\x1b[K";
    std::fwrite(octets.constData(), 1, std::size_t(octets.size()), stderr);
    std::fflush(stderr);
}

std::unique_ptr<Registre> registreLuUneFois()
{
    return std::make_unique<RegistreFichier>(cheminRegistreParDefaut(),
                                             RegistreFichier::Lecture::UneSeuleFois);
}

std::optional<QByteArray> fichierRegistreParDefaut()
{
    try {
        const std::string chemin = cheminRegistreParDefaut().string();
        return QByteArray(chemin.data(), qsizetype(chemin.size()));
    } catch (const ErreurRegistre&) {
        // No home folder: the store says so when it is read.
        return std::nullopt;
    }
}

} // namespace calendrino

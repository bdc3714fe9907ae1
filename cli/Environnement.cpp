#include "cli/Environnement.h"

#include "plateforme/Arret.h"

#include "settings/ErreurRegistre.h"
#include "settings/Registre.h"
#include "settings/RegistreFichier.h"

#include <cstdio>

namespace calendrino {

Environnement Environnement::systeme()
{
    Environnement environnement;
    environnement.maintenant = [] { return QDateTime::currentDateTime(); };
    environnement.attendre = [](int millisecondes) { attendreSaufArret(millisecondes); };
    environnement.arret = [] { return arretDemande(); };
    // calendrino-cli never writes the settings: the file is read once a run,
    // however many values the start-up asks for.
    environnement.registre = []() -> std::unique_ptr<Registre> {
        return std::make_unique<RegistreFichier>(cheminRegistreParDefaut(),
                                                 RegistreFichier::Lecture::UneSeuleFois);
    };
    environnement.fichierRegistre = []() -> std::optional<QByteArray> {
        try {
            const std::string chemin = cheminRegistreParDefaut().string();
            return QByteArray(chemin.data(), qsizetype(chemin.size()));
        } catch (const ErreurRegistre&) {
            // No home folder: the store says so when it is read.
            return std::nullopt;
        }
    };
    environnement.sortie = [](const QByteArray& octets) {
        const std::size_t taille = std::size_t(octets.size());
        return std::fwrite(octets.constData(), 1, taille, stdout) == taille &&
               std::fflush(stdout) == 0;
    };
    environnement.erreur = [](const QString& ligne) {
        const QByteArray octets = ligne.toUtf8() + '\n';
        std::fwrite(octets.constData(), 1, std::size_t(octets.size()), stderr);
        std::fflush(stderr);
    };
    return environnement;
}

} // namespace calendrino

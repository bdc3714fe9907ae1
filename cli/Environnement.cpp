#include "cli/Environnement.h"

#include "plateforme/Arret.h"

#include "settings/Registre.h"

#include <cstdio>

namespace calendrino {

Environnement Environnement::systeme()
{
    Environnement environnement;
    environnement.maintenant = [] { return QDateTime::currentDateTime(); };
    environnement.attendre = attendreSaufArret;
    environnement.arret = [] { return arretDemande(); };
    environnement.registre = [] { return registreUtilisateur(); };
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

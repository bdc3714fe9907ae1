#pragma once

#include "settings/ParametresRegistre.h"
#include "settings/RegistreFichier.h"

#include <QString>

#include <stdexcept>
#include <tuple>

// The settings file the window and calendrino-cli start from in these
// tests: the program's own settings naming `nomBase` (dossier 1, the living
// only, every death) and the host program's keys naming `nomBaseHote` and
// dossier 2; no host keys when `nomBaseHote` is empty.
inline void ecrireReglages(const QString& fichier, const QString& nomBase,
                           const QString& nomBaseHote)
{
    calendrino::RegistreFichier registre(fichier.toStdString());
    calendrino::ParametresRegistre(registre).EnregistrerParametres(
        {nomBase.toStdString(), "1", "Hébert", 0, 0, 0});
    if (nomBaseHote.isEmpty())
        return;
    for (const auto& [cle, valeur, texte] :
         {std::tuple{"Software\\Genovera\\Path", "PathFileNameBdd", nomBaseHote},
          std::tuple{"Software\\Genovera\\Last", "LastNumDossier", QStringLiteral("2")}}) {
        const calendrino::Ouverture ouverture = registre.creerCle(cle);
        if (!ouverture.cle)
            throw std::runtime_error(ouverture.echec);
        registre.ecrireTexte(*ouverture.cle, valeur, texte.toStdString());
        registre.fermerCle(*ouverture.cle);
    }
}

// The database path the settings file now holds.
inline QString nomBaseEnregistre(const QString& fichier)
{
    calendrino::RegistreFichier registre(fichier.toStdString());
    return QString::fromStdString(
        calendrino::ParametresRegistre(registre).ChargerParametres().NomBase);
}

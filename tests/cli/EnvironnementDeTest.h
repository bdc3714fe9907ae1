#pragma once

#include "cli/Environnement.h"
#include "settings/RegistreFichier.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// calendrino-cli run inside the test: the system clock (faked for the test
// process), waits recorded instead of slept, the registry file `fichier`,
// and both output streams kept.
struct EnvironnementDeTest
{
    explicit EnvironnementDeTest(const QString& fichier)
    {
        environnement.maintenant = [] { return QDateTime::currentDateTime(); };
        environnement.attendre = [this](int millisecondes) {
            // 0 only asks whether a stop came.
            if (millisecondes > 0)
                attentes << millisecondes;
            return true;
        };
        environnement.registre = [fichier] {
            return std::make_unique<calendrino::RegistreFichier>(fichier.toStdString());
        };
        environnement.sortie = [this](const QByteArray& octets) {
            sortie += octets;
            return true;
        };
        environnement.erreur = [this](const QString& ligne) { erreurs << ligne; };
    }

    calendrino::Environnement environnement;
    QList<int> attentes;
    QByteArray sortie;
    QStringList erreurs;
};

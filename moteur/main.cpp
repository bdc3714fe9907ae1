#include "db/DossierMoteur.h"
#include "moteur/GardeMoteur.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

// calendrino-moteur DOSSIER: the keeper of the user's engine in DOSSIER,
// started by the programs (MoteurUtilisateur), never by hand.
// CALENDRINO_MOTEUR_INACTIVITE sets how many seconds it waits without a
// connection before it stops (60).
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments.at(0) == QStringLiteral("--securite"))
        return calendrino::creerSecurite(calendrino::DossierMoteur(arguments.at(1)));
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage : calendrino-moteur DOSSIER\n");
        return 2;
    }
    bool valide = false;
    int inactivite = qEnvironmentVariableIntValue("CALENDRINO_MOTEUR_INACTIVITE", &valide);
    if (!valide || inactivite < 1)
        inactivite = 60;
    return calendrino::garderMoteur(calendrino::DossierMoteur(arguments.at(0)), inactivite);
}

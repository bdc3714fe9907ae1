#include "cli/Commande.h"
#include "cli/Environnement.h"
#include "cli/TraductionParseur.h"
#include "plateforme/Arret.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // Before any thread starts, so that none of them takes those signals.
    calendrino::intercepterArrets();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calendrino-cli"));
    calendrino::TraductionParseur francais;
    QCoreApplication::installTranslator(&francais);
    return calendrino::executerCommande(QCoreApplication::arguments(),
                                        calendrino::Environnement::systeme());
}

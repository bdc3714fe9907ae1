#include "cli/Commande.h"
#include "cli/Environnement.h"
#include "cli/TraductionParseur.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calendrino-cli"));
    calendrino::TraductionParseur francais;
    QCoreApplication::installTranslator(&francais);
    return calendrino::executerCommande(QCoreApplication::arguments(),
                                        calendrino::Environnement::systeme());
}

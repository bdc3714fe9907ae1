#include "Commande.h"
#include "Environnement.h"
#include "TraductionParseur.h"
#include "VerrouFirebird.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calendrino-cli"));
    calendrino::TraductionParseur francais;
    QCoreApplication::installTranslator(&francais);
    calendrino::preparerVerrouFirebird();
    return calendrino::executerCommande(QCoreApplication::arguments(),
                                        calendrino::Environnement::systeme());
}

#include "cli/Commande.h"
#include "cli/Environnement.h"
#include "cli/LigneDeCommande.h"
#include "cli/TraductionParseur.h"
#include "db/ArretFirebird.h"
#include "plateforme/Arret.h"

#include <QCoreApplication>

namespace {

// Far longer than an orderly stop takes (well under a tenth of a second).
constexpr int kArretForce = 1500;

} // namespace

int main(int argc, char* argv[])
{
    // As a shell reports a program that a signal ended, even when a call that
    // no stop interrupts holds it (a named pipe without a reader).
    calendrino::arretForceApres(kArretForce, [](int signal) { return 128 + signal; });
    // Before any thread starts, so that none of them takes those signals.
    calendrino::intercepterArrets(calendrino::interrompreRequetes);

    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calendrino-cli"));
    calendrino::TraductionParseur francais;
    QCoreApplication::installTranslator(&francais);
    // Not QCoreApplication::arguments(), which loses the bytes of a file name
    // that is not UTF-8.
    return calendrino::executerCommande(calendrino::argumentsDeLaLigneDeCommande(argc, argv),
                                        calendrino::Environnement());
}

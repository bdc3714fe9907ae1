#include "db/ArretFirebird.h"
#include "plateforme/Arret.h"
#include "ui/Application.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QApplication>

namespace {

// Far longer than an orderly stop takes (well under a tenth of a second).
constexpr int kArretForce = 1500;

} // namespace

int main(int argc, char* argv[])
{
    // As after a closing, even when a call that no stop interrupts holds it.
    calendrino::arretForceApres(kArretForce, [](int) { return 0; });
    // Before any thread starts, so that none of them takes those signals.
    calendrino::intercepterArrets(calendrino::interrompreRequetes);

    QApplication application(argc, argv);
    calendrino::preparerApplication(application);

    // Creating the window loads the settings, waits for the database when
    // asked to and opens the lists, all before it is first shown.
    calendrino::TFMain FMain(calendrino::ServicesFenetre(), QApplication::arguments());
    // A stop asked meanwhile ends the program as closing the window would,
    // and so does one asked later, once the handler under way has returned.
    if (calendrino::arretDemande() != 0)
        return 0;
    calendrino::RelaisArret relais;
    QObject::connect(&relais, &calendrino::RelaisArret::arret, &application,
                     [] { QCoreApplication::exit(0); });
    FMain.show();
    return QApplication::exec();
}

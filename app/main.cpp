#include "plateforme/Arret.h"
#include "ui/Application.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before any thread starts, so that none of them takes those signals.
    calendrino::intercepterArrets();

    QApplication application(argc, argv);
    calendrino::preparerApplication(application);

    // Creating the window loads the settings, waits for the database when
    // asked to and opens the lists, all before it is first shown.
    calendrino::TFMain FMain(calendrino::ServicesFenetre::systeme(), QApplication::arguments());
    // A stop asked meanwhile ends the program as closing the window would,
    // and so does one asked later, once the handler under way has returned.
    if (calendrino::arretDemande() != 0)
        return 0;
    calendrino::surArret([&application](int) {
        QMetaObject::invokeMethod(
            &application, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    FMain.show();
    return QApplication::exec();
}

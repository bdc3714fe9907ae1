#include "Images.h"
#include "ServicesFenetre.h"
#include "Unit1.h"
#include "VerrouFirebird.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(iconeProgramme());
    QApplication::setApplicationName(QStringLiteral("Calendrino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Calendrino"));
    calendrino::preparerVerrouFirebird();

    // Creating the window loads the settings, waits for the database when
    // asked to and opens the lists, all before it is first shown.
    TFMain FMain(ServicesFenetre::systeme(), QApplication::arguments());
    FMain.show();
    return QApplication::exec();
}

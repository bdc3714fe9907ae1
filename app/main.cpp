#include "ui/Images.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(calendrino::iconeProgramme());
    QApplication::setApplicationName(QStringLiteral("Calendrino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Calendrino"));
    // Ties the windows to the installed menu entry and its icon (Wayland).
    QApplication::setDesktopFileName(QStringLiteral("calendrino"));

    // Creating the window loads the settings, waits for the database when
    // asked to and opens the lists, all before it is first shown.
    calendrino::TFMain FMain(calendrino::ServicesFenetre::systeme(), QApplication::arguments());
    FMain.show();
    return QApplication::exec();
}

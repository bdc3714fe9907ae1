#include "ui/Application.h"

#include "ui/Images.h"
#include "ui/Polices.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The dialogs, context menus and standard buttons that Qt draws itself speak
// the language of the program's own texts: the French of the user's regional
// settings when they are French, that of France otherwise.
void traduireQt(QApplication& application)
{
    const QLocale systeme = QLocale::system();
    const QLocale francais =
        systeme.language() == QLocale::French ? systeme : QLocale(QLocale::French, QLocale::France);
    auto* traduction = new QTranslator(&application);
    if (traduction->load(francais, u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traduction);
    else
        delete traduction;
}

} // namespace

void preparerApplication(QApplication& application)
{
    QApplication::setWindowIcon(iconeProgramme());
    QApplication::setApplicationName(u"Calendrino"_s);
    // Ties the windows to the installed menu entry and its icon (Wayland).
    QApplication::setDesktopFileName(u"calendrino"_s);
    chargerTahoma();
    // One font for all: the tooltips, menus, message boxes and dialogs take
    // the windows' Tahoma, not the fonts a desktop sets for each of them.
    QApplication::setFont(policeTahoma(false));
    traduireQt(application);
}

} // namespace calendrino

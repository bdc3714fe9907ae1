/*
 * Builds the opening line of the anniversaries from a date written with the default locale's long
 * names.
 */
#include "core/Aujourdhui.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString ligneAujourdhui(const QDate& aujourdhui)
{
    return u"Aujourd'hui: "_s + QLocale().toString(aujourdhui, u"dddd d MMMM yyyy"_s);
}

} // namespace calendrino

#pragma once

#include <QDate>
#include <QString>

namespace calendrino {

// The line that opens the anniversaries: "Aujourd'hui: " and the date with
// the long weekday and month names of the user's locale ("Aujourd'hui: lundi
// 9 février 2009" in French).
QString ligneAujourdhui(const QDate& aujourdhui);

} // namespace calendrino

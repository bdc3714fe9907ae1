#pragma once

#include <QFont>
#include <QString>

namespace calendrino {

// The folder of Wine's fonts (Debian's fonts-wine), whose Tahoma has the
// metrics the windows were laid out with. Fontconfig does not know them.
QString dossierPolicesWine();

// Adds the Tahoma of `dossier` to the application's font database, for the
// windows made afterwards; true when Tahoma can then be used.
bool chargerTahoma(const QString& dossier = dossierPolicesWine());

// Tahoma at a height of 11 pixels when the font database has it; otherwise a
// condensed sans-serif, narrower than Tahoma, so that every caption still fits
// its designed place.
QFont policeTahoma(bool gras);

} // namespace calendrino

#pragma once

#include <QFont>
#include <QString>

namespace calendrino {

// Adds Wine's Tahoma (Debian's fonts-wine), whose metrics the windows were
// laid out with and which fontconfig does not know, to the application's
// font database, for the windows made afterwards; true when Tahoma can then
// be used.
bool chargerTahoma();

// Tahoma at a height of 11 pixels when the font database has it; otherwise a
// condensed sans-serif, narrower than Tahoma, so that every caption still fits
// its designed place.
QFont policeTahoma(bool gras);

} // namespace calendrino

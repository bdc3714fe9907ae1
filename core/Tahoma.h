#pragma once

namespace calendrino {

// Adds Wine's Tahoma (Debian's fonts-wine), whose metrics the windows were
// laid out with and which fontconfig does not know, to the application's
// font database, for the windows and the printed pages made afterwards;
// true when Tahoma can then be used. Needs a QGuiApplication.
bool chargerTahoma();

} // namespace calendrino

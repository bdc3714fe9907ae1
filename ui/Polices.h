#pragma once

#include "core/Tahoma.h"

#include <QFont>

namespace calendrino {

// Tahoma at a height of 11 pixels when the font database has it; otherwise a
// condensed sans-serif, narrower than Tahoma, so that every caption still fits
// its designed place.
QFont policeTahoma(bool gras);

} // namespace calendrino

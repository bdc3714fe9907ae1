#pragma once

#include <QFont>

namespace calendrino {

// Tahoma at a height of 11 pixels where it is installed, the toolkit's
// fallback family otherwise.
QFont policeTahoma(bool gras);

} // namespace calendrino

#pragma once

#include <QString>

namespace calendrino {

// The traditional French name of the wedding anniversary reached after `ans`
// years ("Noces d'Argent" for 25), or the empty text for a count without one.
QString NomNoces(qint32 ans);

} // namespace calendrino

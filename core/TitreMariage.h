#pragma once

#include <QString>

namespace calendrino {

// The caption of the marriage detail window: "Mariage" for a marriage of this
// year or without a known year (`ans` below 1); the years with the
// anniversary's name when `avecNoces` is 1; otherwise how long ago it was.
QString TitreMariage(qint32 ans, qint32 avecNoces);

} // namespace calendrino

#pragma once

#include "core/Anniversaire.h"

#include <QString>

namespace calendrino {

// Who an anniversary is about, on one line: the person's name as the detail
// window's caption gives it, or for a marriage the husband and the wife
// ("ARGENT Pierre et DORÉ Anne").
QString nomAffiche(const Anniversaire& anniversaire);

} // namespace calendrino

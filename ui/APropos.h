#pragma once

#include <QString>

namespace calendrino {

// The about text of the parameters page: seven lines separated by lone
// carriage returns.
QString texteAPropos();

} // namespace calendrino

#pragma once

#include <QString>

namespace calendrino {

// What the user is told when the database cannot be opened on request.
QString messageConnexionImpossible();

} // namespace calendrino

#pragma once

#include <QString>

// The about text of the parameters page: seven lines separated by lone
// carriage returns.
QString texteAPropos();

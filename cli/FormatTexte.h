#pragma once

#include "cli/Anniversaire.h"

#include <QByteArray>

namespace calendrino {

// The export as text for a reader, UTF-8: today's line as the window writes
// it, then for one month the births, marriages and deaths under French
// headings, with the columns of the window's grids; for the next days one
// table by date (Date, Liste, Nom, Année, Ans: the age reached for a birth,
// the years of marriage reached for a marriage, the age at death for a
// death). Texts left-aligned and numbers right-aligned in their columns.
QByteArray enTexte(const Releve& releve);

} // namespace calendrino

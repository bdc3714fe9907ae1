#pragma once

#include "cli/Anniversaire.h"

#include <QByteArray>

namespace calendrino {

// The export as comma-separated values (RFC 4180), UTF-8 without byte-order
// mark, records ended by CR LF. A header row, then one row per entry, its
// first column naming the list ("naissances", "mariages", "deces"):
//   liste,mois,jour,nom,prenom,mari,femme,annee,age,noce,titre,texte
// with the next days, a column "date" (YYYY-MM-DD) after "liste". A field
// holding a comma, a semicolon, a double quote, a carriage return or a line
// feed is quoted, its double quotes doubled; the detail texts keep their lone
// carriage returns. A value the database does not have is an empty field.
QByteArray enCsv(const Releve& releve);

} // namespace calendrino

#pragma once

#include "core/Export.h"

#include <QString>

#include <optional>

namespace calendrino {

class Sortie;

// The export as comma-separated values (RFC 4180), UTF-8 without byte-order
// mark, records ended by CR LF. A header row, then one row per entry, its
// first column naming the list ("naissances", "mariages", "deces"):
//   liste,mois,jour,nom,prenom,mari,femme,annee,age,noce,titre,texte
// with the next days, a column "date" (YYYY-MM-DD) after "liste". Each row is
// written as it comes.
class ExportCsv : public Export
{
public:
    ExportCsv(const Releve& releve, Sortie& sortie);

    void commencer() override;
    void entree(const Anniversaire& anniversaire) override;
    void terminer() override {}

private:
    bool m_avecDate;
    Sortie& m_sortie;
};

// A text field. One holding a comma, a semicolon, a double quote, a carriage
// return or a line feed is quoted, its double quotes doubled; the detail
// texts keep their lone carriage returns. One that begins with =, +, -, @, a
// tab or a carriage return, which a spreadsheet would take for a formula, is
// quoted with an apostrophe before it, so that the spreadsheet shows it as
// text. A value the database does not have is an empty field.
QString champTexteCsv(const std::optional<QString>& texte);

// A number field: its decimal digits, with its sign when negative (an age of
// a birth after the current year), never taken for a formula. A value the
// database does not have is an empty field.
QString champNombreCsv(const std::optional<qint32>& nombre);

} // namespace calendrino

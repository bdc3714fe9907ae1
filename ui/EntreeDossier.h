#pragma once

#include <QString>

namespace calendrino {

// The text of one item of the dossier selector: the key left-justified in
// two characters, ", ", the name ("7 , Martin", "42, Dupont").
QString entreeDossier(const QString& cle, const QString& nom);

struct DossierLu
{
    QString cle;
    QString nom;
};

// Reads an entry back, as typed or as made by entreeDossier(): the key is the
// first two characters without the blanks and control characters at either
// end, the name the (at most 30) characters from the fifth on. An entry made
// from a key of three or more digits keeps its whole key: there the key runs
// up to the ", " that follows it, and the name starts after that separator.
DossierLu lireEntreeDossier(const QString& entree);

} // namespace calendrino

#pragma once

#include "db/Ligne.h"

#include <QString>

namespace calendrino {

// What the person detail window shows: its caption and its body, whose lines
// are separated by lone carriage returns.
struct DetailPersonne
{
    QString titre;
    QString corps;
};

// The detail of the current row of the births list. Reads the row's columns
// by name as the body needs them, the title's first; a column the row does
// not have raises ErreurChampIntrouvable.
DetailPersonne composerNaissance(const Ligne& naissance);

// The same for the current row of the deaths list, which has no `decede`
// and no `sexe` and always shows a death line.
DetailPersonne composerDeces(const Ligne& deces);

} // namespace calendrino

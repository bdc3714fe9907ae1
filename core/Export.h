#pragma once

#include "core/Anniversaire.h"

namespace calendrino {

// An export written while the lists are read, so that it never holds more
// than the entry at hand (or a small record per entry where its format needs
// them all before it can write). It is told where each month and each list
// begins and ends and is handed each entry once, in export order; with the
// next days, only the entries come, by date.
class Export
{
public:
    virtual ~Export() = default;

    // Before the first entry.
    virtual void commencer() = 0;
    virtual void debutMois(int /*mois*/) {}
    virtual void debutListe(Genre /*genre*/) {}
    virtual void entree(const Anniversaire& anniversaire) = 0;
    virtual void finListe() {}
    virtual void finMois() {}
    // After the last entry.
    virtual void terminer() = 0;
};

} // namespace calendrino

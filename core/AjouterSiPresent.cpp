/*
 * Appends an optional column's text, with its prefix, only when the row holds a value.
 */
#include "core/AjouterSiPresent.h"

namespace calendrino {

void ajouterSiPresent(QString& corps, const Ligne& ligne, const QString& colonne,
                      const QString& avant)
{
    if (!ligne.estNul(colonne))
        corps += avant + ligne.texte(colonne);
}

} // namespace calendrino

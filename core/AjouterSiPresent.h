#pragma once

#include "db/Ligne.h"

#include <QString>

namespace calendrino {

// Adds `avant` and the text of `colonne` to `corps` when the row's value is
// not null; adds nothing otherwise. The detail texts are built of these.
void ajouterSiPresent(QString& corps, const Ligne& ligne, const QString& colonne,
                      const QString& avant);

} // namespace calendrino

#pragma once

#include "demo/Arbre.h"

#include <QString>

namespace calendrino {

// Writes a generated tree into a new genealogy database file: isql-fb
// creates the file from the schema script, then the rows go in through
// prepared inserts in one transaction. Throws std::runtime_error on failure.
void creerBase(const QString& fichier, const QString& schema);
void chargerArbre(const QString& fichier, const Arbre& arbre);

} // namespace calendrino

#pragma once

#include <QStringList>

namespace calendrino {

struct Environnement;

// Runs calendrino-cli with `arguments` (the program's name first): reads the
// options, brings the database up as the window does, reads the lists asked
// for and writes them in the chosen format. Returns the exit status
// (Statut); every failure ends with a French message on standard error and
// no partial output. Throws nothing.
int executerCommande(const QStringList& arguments, const Environnement& environnement);

} // namespace calendrino

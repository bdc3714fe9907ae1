#pragma once

#include <QStringList>

namespace calendrino {

struct Environnement;

// Runs calendrino-cli with `arguments` (the program's name first): reads the
// options, brings the database up as the window does, reads the lists asked
// for and writes them in the chosen format as they are read. Returns the
// exit status (Statut); every failure ends with a French message on standard
// error. A failure before the lists are read writes nothing; a regular file
// given to --sortie is left as it was whenever the run fails, but a list that
// fails to read part-way leaves on standard output, or in a pipe or device,
// what was written before it. Throws nothing.
int executerCommande(const QStringList& arguments, const Environnement& environnement);

} // namespace calendrino

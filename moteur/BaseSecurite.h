#pragma once

#include <QString>

namespace calendrino {

class DossierMoteur;

// Makes the engine's security database with the embedded engine under the
// engine's own root (FIREBIRD and FIREBIRD_LOCK pointing there): a new
// database holding the one user SYSDBA with `motDePasse`. Run in a process
// of its own, before the server starts, so that no engine stays loaded in
// the keeper. Throws std::runtime_error with Firebird's message.
void creerBaseSecurite(const DossierMoteur& dossier, const QString& motDePasse);

} // namespace calendrino

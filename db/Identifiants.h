#pragma once

#include <QString>

namespace calendrino {

// The user name and password given to the Firebird client at each
// connection. They are settings of the machine, not of the program: the
// client's own ISC_USER and ISC_PASSWORD variables when set and not empty,
// otherwise "SYSDBA" and "plumewood". The password is never shown or logged.
struct Identifiants
{
    QString utilisateur;
    QString motDePasse;
};

Identifiants identifiantsConnexion();

} // namespace calendrino

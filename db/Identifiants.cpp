/*
 * Reads the client's user and password variables, falling back to fixed defaults.
 */
#include "db/Identifiants.h"

#include <QtGlobal>

namespace calendrino {

static QString variableOuDefaut(const char* variable, const QString& defaut)
{
    // Empty counts as unset, so ISC_USER= still gives the default.
    return qEnvironmentVariableIsEmpty(variable) ? defaut : qEnvironmentVariable(variable);
}

Identifiants identifiantsConnexion()
{
    return {variableOuDefaut("ISC_USER", QStringLiteral("SYSDBA")),
            variableOuDefaut("ISC_PASSWORD", QStringLiteral("plumewood"))};
}

} // namespace calendrino

#include "core/MessageConnexion.h"

namespace calendrino {

QString messageConnexionImpossible()
{
    return QStringLiteral("Erreur BASE : Impossible de se connecter cette base");
}

} // namespace calendrino

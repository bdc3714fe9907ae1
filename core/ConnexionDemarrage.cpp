/*
 * Tries the wait-and-retry loop first, and falls back on the host's keys only when that fails and
 * a fallback reader is given.
 */
#include "core/ConnexionDemarrage.h"

namespace calendrino {

bool connecterAuDemarrage(Connexion& connexion, const ParametresRegistre& parametres,
                          const QString& nomBase, qint32 delaiAttente, qint32& tentative,
                          const Attente& attendre, const RepliLu& repli)
{
    if (boucleConnexion(connexion, nomBase, delaiAttente, tentative, attendre))
        return true;
    return repli && repliHote(connexion, parametres, repli);
}

} // namespace calendrino

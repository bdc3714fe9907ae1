#pragma once

#include "core/Demarrage.h"

namespace calendrino {

// The connection steps of the start-up sequence: the wait-and-retry loop on
// `nomBase` (boucleConnexion), then, when it did not connect and `repli` is
// given, the fallback on the host program's keys (repliHote), which hands the
// host's path and dossier key to `repli` before storing them. Without
// `repli` (an empty function) the given path alone is tried and nothing is
// stored. Returns whether the connection is open; settings failures go to
// the caller.
bool connecterAuDemarrage(Connexion& connexion, const ParametresRegistre& parametres,
                          const QString& nomBase, qint32 delaiAttente, qint32& tentative,
                          const Attente& attendre, const RepliLu& repli);

} // namespace calendrino

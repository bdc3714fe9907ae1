#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace calendrino {

class Connexion;
class ParametresRegistre;

// A blocking wait, in milliseconds, that shows nothing (replaced in tests).
using Attente = std::function<void(int millisecondes)>;

// The number of seconds to keep retrying the connection at start-up: the
// first argument after the program's name as a strict integer, else 0.
qint32 delaiAttenteDepuis(const QStringList& arguments);

// Connects to `nomBase`, retrying every five seconds for `delaiAttente`
// seconds as long as `tentative` (the attempt counter, which lives as long as
// the window) allows: at the first call max(1, delai / 5) attempts, each
// failed one followed by a wait; at later calls one attempt, no wait.
// Failures are not reported. Returns whether the connection is open.
bool boucleConnexion(Connexion& connexion, const QString& nomBase, qint32 delaiAttente,
                     qint32& tentative, const Attente& attendre);

// What the host program recorded, handed over as soon as it is read: its
// database path and its last dossier key.
using RepliLu = std::function<void(const QString& cheminBase, const QString& cleDossier)>;

// The fallback on the host program's keys when the program's own database
// path does not open: reads them (handing them to `lu`), stores them as the
// program's settings, and connects once to that path, without waiting.
// Returns whether the connection is open. Settings failures go to the caller.
bool repliHote(Connexion& connexion, const ParametresRegistre& parametres, const RepliLu& lu);

// The dossier number of a stored key; a key that is no integer gives 1, and
// `cleDossier` then becomes "1".
qint32 numeroDossier(QString& cleDossier);

} // namespace calendrino

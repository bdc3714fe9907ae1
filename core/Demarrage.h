#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace calendrino {

// A blocking wait, in milliseconds, that shows nothing (replaced in tests):
// false, at once or part-way, when the program was asked to stop. With 0 it
// only says whether it was.
using Attente = std::function<bool(int millisecondes)>;

// The number of seconds to keep retrying the connection at start-up: the
// first argument after the program's name as a strict integer, else 0.
qint32 delaiAttenteDepuis(const QStringList& arguments);

// The dossier number of a stored key; a key that is no integer gives 1, and
// `cleDossier` then becomes "1".
qint32 numeroDossier(QString& cleDossier);

} // namespace calendrino

#pragma once

#include <QList>
#include <QString>

namespace calendrino {

class Connexion;

// A dossier of the database, its key and its name as texts (a null reads
// as the empty text).
struct Dossier
{
    QString cle;
    QString nom;

    friend bool operator==(const Dossier&, const Dossier&) = default;
};

// Every dossier of the connected database, in ascending order of key. Runs
// in the connection's transaction, which stays active; the statement is
// released also when reading fails, which throws ErreurBase with the
// driver's text.
QList<Dossier> listerDossiers(Connexion& connexion);

} // namespace calendrino

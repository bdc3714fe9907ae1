#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace calendrino {

class Connexion;

// A person and those within some steps of them, a step going from a person
// to their father, their mother, a child or a spouse (a union recorded with
// them), and the unions in which one of those persons is a spouse.
struct FamilleProche
{
    QSet<qint32> personnes;
    QSet<qint32> unions;
};

// The recursive statement that walks those steps, with three parameters:
// the person's record key, their dossier and the number of steps.
QString texteRequeteFamille();

// The family within `degres` steps of the person whose record key is `cle`
// in `dossier`, walked by the database in the connection's transaction;
// nothing when that dossier has no such person. Throws ErreurBase with the
// driver's text on failure.
std::optional<FamilleProche> lireFamilleProche(Connexion& connexion, qint32 cle, qint32 dossier,
                                               int degres);

} // namespace calendrino

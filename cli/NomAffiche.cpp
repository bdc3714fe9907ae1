/*
 * Names who an anniversary is about: the stored title, or for a marriage both spouses' trimmed
 * names joined by " et ", with an absent name read as empty.
 */
#include "cli/NomAffiche.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString nomAffiche(const Anniversaire& anniversaire)
{
    if (anniversaire.genre != Genre::Mariage)
        return anniversaire.titre;
    return anniversaire.mari.value_or(QString()).trimmed() + u" et "_s +
           anniversaire.femme.value_or(QString()).trimmed();
}

} // namespace calendrino

/*
 * Names each anniversary list as it appears in the exports.
 */
#include "core/Anniversaire.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString nomDeListe(Genre genre)
{
    switch (genre) {
    case Genre::Naissance:
        return u"naissances"_s;
    case Genre::Mariage:
        return u"mariages"_s;
    case Genre::Deces:
        return u"deces"_s;
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return {};
}

} // namespace calendrino

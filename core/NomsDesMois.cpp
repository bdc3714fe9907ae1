#include "core/NomsDesMois.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString nomDuMois(int mois)
{
    static const std::array<QString, 12> noms{
        u"Janvier"_s, u"Février"_s, u"Mars"_s,      u"Avril"_s,   u"Mai"_s,      u"Juin"_s,
        u"Juillet"_s, u"Août"_s,    u"Septembre"_s, u"Octobre"_s, u"Novembre"_s, u"Décembre"_s,
    };
    if (mois < 1 || mois > 12)
        return {};
    return noms[std::size_t(mois - 1)];
}

} // namespace calendrino

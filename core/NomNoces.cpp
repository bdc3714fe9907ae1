/*
 * Maps a count of years of marriage to its anniversary name through a fixed table of 100 UTF-16
 * literals. The table is indexed from zero, so one year reads slot 0. From 71 on, most slots hold
 * an empty literal; they give the same empty QString as a count out of range.
 */
#include "core/NomNoces.h"

#include <array>
#include <string_view>

namespace calendrino {

namespace {

// Slot n - 1 holds the name of the n-th anniversary. 50 keeps its trailing
// blank and 11 its two materials: both are the names users know from us.
constexpr std::array<std::u16string_view, 100> noces = {
    u"Noces de Coton", u"Noces de Cuir", u"Noces de Froment", u"Noces de Cire", u"Noces de Bois",
    u"Noces de Chypre", u"Noces de Laine", u"Noces de Coquelicot", u"Noces de Faïence",
    u"Noces d'Étain",
    // 11 to 20
    u"Noces de Corail ou Zinc", u"Noces de Soie", u"Noces de Muguet", u"Noces de Plomb",
    u"Noces de Cristal", u"Noces de Saphir", u"Noces de Rose", u"Noces de Turquoise",
    u"Noces de Cretonne", u"Noces de Porcelaine",
    // 21 to 30
    u"Noces d'Opale", u"Noces de Bronze", u"Noces de Béryl", u"Noces de Satin", u"Noces d'Argent",
    u"Noces de Jade", u"Noces d'Acajou", u"Noces de Nickel", u"Noces de Velours", u"Noces de Perle",
    // 31 to 40
    u"Noces de Basane", u"Noces de Cuivre", u"Noces de Porphyre", u"Noces d'Ambre",
    u"Noces de Rubis", u"Noces de Mousseline", u"Noces de Papier", u"Noces de Mercure",
    u"Noces de Crêpe", u"Noces d'Émeraude",
    // 41 to 50
    u"Noces de Fer", u"Noces de Nacre", u"Noces de Flanelle", u"Noces de Topaze",
    u"Noces de Vermeil", u"Noces de Lavande", u"Noces de Cachemire", u"Noces d'Améthyste",
    u"Noces de Cèdre", u"Noces d'Or ",
    // 51 to 60
    u"Noces de Camélia", u"Noces de Tourmaline", u"Noces de Merisier", u"Noces de Zibeline",
    u"Noces d'Orchidée", u"Noces de Lapis-lazuli", u"Noces d'Azalée", u"Noces d'Érable",
    u"Noces de Vison", u"Noces de Diamant",
    // 61 to 70
    u"Noces de Platane", u"Noces d'Ivoire", u"Noces de Lilas", u"Noces d'Astrakan",
    u"Noces de Palissandre", u"Noces de Jasmin", u"Noces de Chinchilla", u"Noces de Granite",
    u"Noces de Mélèze", u"Noces de Platine",
    // 71 to 80
    u"", u"", u"", u"", u"Noces d'Albâtre", u"", u"", u"", u"", u"Noces de Chêne",
    // 81 to 90
    u"", u"", u"", u"", u"Noces d'Uranium", u"", u"", u"", u"", u"Noces de Phénix",
    // 91 to 100
    u"", u"", u"", u"", u"", u"", u"", u"", u"", u"Noces d'Eau"};

} // namespace

// The lookup is direct, with no search: ans 25 reads slot 24, "Noces d'Argent".
QString NomNoces(qint32 ans)
{
    // The bounds are checked before the subtraction, so 0 or a negative count never turns into a
    // huge size_t index. The size is cast so that the comparison stays signed.
    if (ans < 1 || ans > static_cast<qint32>(noces.size()))
        return {};
    // The view over the static literal becomes a new QString. An empty slot such as 72 gives empty
    // text, and a caller cannot tell it from an out-of-range count.
    return QStringView(noces[static_cast<std::size_t>(ans - 1)]).toString();
}

} // namespace calendrino

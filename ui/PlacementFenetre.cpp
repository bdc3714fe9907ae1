/*
 * Works out where a window goes: the margins to keep around the client area are chosen, the client
 * size is cut to the room left, with a scroll bar's width added where it is clipped, and the frame
 * is then centred and pushed back inside the available area.
 */
#include "ui/PlacementFenetre.h"

#include <algorithm>

namespace calendrino {

Placement placerFenetre(const QRect& disponible, const QSize& client, const QMargins& marges,
                        int barreTitre, int barreDefilement)
{
    // Null margins mean the frame is not known yet, so only a title bar's height is kept above.
    const QMargins autour = marges.isNull() ? QMargins(0, barreTitre, 0, 0) : marges;
    const QSize place = disponible.size().shrunkBy(autour);

    QSize taille = client;
    if (taille.height() > place.height()) {
        taille.setHeight(place.height());
        taille.setWidth(taille.width() + barreDefilement);
    }
    if (taille.width() > place.width()) {
        taille.setWidth(place.width());
        if (client.height() <= place.height())
            taille.setHeight(std::min(place.height(), taille.height() + barreDefilement));
    }
    taille = taille.expandedTo(QSize(1, 1));

    QRect cadre(QPoint(), taille.grownBy(autour));
    cadre.moveCenter(disponible.center());
    // Keeps the right edge inside; the outer max keeps the left edge in view for an oversized
    // frame: left 0, right 1919, width 2000 gives min(…, -80), then 0.
    cadre.moveLeft(std::max(disponible.left(),
                            std::min(cadre.left(), disponible.right() + 1 - cadre.width())));
    cadre.moveTop(std::max(disponible.top(),
                           std::min(cadre.top(), disponible.bottom() + 1 - cadre.height())));
    return {cadre, cadre.marginsRemoved(autour)};
}

} // namespace calendrino

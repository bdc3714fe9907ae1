#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace calendrino {

// Where a window goes on its screen: the rectangle of its frame, the title
// bar included, wholly within `disponible` (the screen's available area),
// centred there when there is room. `marges` is the frame that the window
// manager draws around the client area; while it is not known (before the
// window is first mapped) `barreTitre` of room is kept above the client area
// for a title bar. A client area larger than the room left is made smaller,
// its content then to be scrolled, and wider by `barreDefilement` for the
// vertical scroll bar when the room allows it.
struct Placement
{
    QRect cadre;  // the frame's rectangle, title bar included
    QRect client; // the client area's, inside it
};

Placement placerFenetre(const QRect& disponible, const QSize& client, const QMargins& marges,
                        int barreTitre, int barreDefilement);

} // namespace calendrino

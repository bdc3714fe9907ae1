#pragma once

#include <functional>

class QDialog;
class QPushButton;
class QScrollArea;
class QSize;

namespace calendrino {

// The look shared by the detail windows: system menu and close box only,
// white, Tahoma at 11 pixels; `fermer` gets the standard close icon and the
// focus.
void preparerFenetreDetail(QDialog& fenetre, QPushButton& fermer);

// Sizes a detail window to the body that `zone` holds: at least
// `tailleDessinee`, larger as the body needs, up to the screen's available
// area; beyond it the body scrolls. The area above the button follows the
// window's size, the button stays centred under it at its designed distance
// from the bottom edge.
void ajusterFenetreDetail(QDialog& fenetre, QScrollArea& zone, QPushButton& fermer,
                          const QSize& tailleDessinee);

// Shows a window modally and returns once it is closed (QDialog::exec by
// default; a test may pass its own).
using MontrerModal = std::function<void(QDialog& fenetre)>;
void montrerParExec(QDialog& fenetre);

} // namespace calendrino

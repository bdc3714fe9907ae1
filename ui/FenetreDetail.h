#pragma once

#include <functional>

class QDialog;
class QPushButton;

namespace calendrino {

// The look shared by the detail windows: system menu and close box only,
// white, Tahoma at 11 pixels; `fermer` gets the standard close icon and the
// focus.
void preparerFenetreDetail(QDialog& fenetre, QPushButton& fermer);

// Shows a window modally and returns once it is closed (QDialog::exec by
// default; a test may pass its own).
using MontrerModal = std::function<void(QDialog& fenetre)>;
void montrerParExec(QDialog& fenetre);

} // namespace calendrino

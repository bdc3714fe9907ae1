#pragma once

class QApplication;

namespace calendrino {

// What the program sets on its application object before its first window:
// its name and icon, the designed font (Wine's Tahoma, when installed) for
// every widget, tooltips, menus and message boxes included, and Qt's own
// texts in French. No display name is set: Qt would append it to
// every window title.
void preparerApplication(QApplication& application);

} // namespace calendrino

// What every window opened from another one shares: a dialog owned by the opener, with
// a fixed border and only a close box, no taskbar button, centred on its owner.
#pragma once

#include <QDialog>

namespace kavrel::forms {

// Window flags of an owned window: title, system menu and close box; no minimise or
// maximise box.
Qt::WindowFlags ownedWindowFlags();

// Centres the window on its owner (on the primary screen when it has none).
void centreOnOwner(QWidget *window);

}  // namespace kavrel::forms

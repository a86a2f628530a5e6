// Keys the platform's own window handling acts on where Qt would keep them from it.
#pragma once

class QKeyEvent;
class QWidget;

namespace kavrel::platform {

// Hands a key pressed in window to the platform's window handling where Qt would not.
// The key still goes on to the controls, as the window sees a key before the platform's
// default handling acts on it.
void passOnWindowKey(QWidget *window, const QKeyEvent *key);

}  // namespace kavrel::platform

// Keys the platform's own window handling acts on where Qt would keep them from it.
#pragma once

class QKeyEvent;
class QWidget;

namespace kavrel::platform {

// Hands a key pressed in window to the platform's window handling when Qt would not:
// true when it did, and the key is then used up.
bool passOnWindowKey(QWidget *window, const QKeyEvent *key);

}  // namespace kavrel::platform

// Windows: Alt+F4 with Shift or Ctrl closes a window, as the window procedure's default
// does with every Alt+F4. Qt hands only Alt+F4 alone to that default; with another
// modifier it makes a key event of it and tells Windows the key was handled. The
// window's own close command, posted, puts it back on the way Windows goes: the controls
// see the key first, the window closes after.
#include <windows.h>

#include <QKeyEvent>
#include <QWidget>

#include "PlatformWindowKeys.h"

namespace kavrel::platform {

void passOnWindowKey(QWidget *window, const QKeyEvent *key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->key() != Qt::Key_F4 || !modifiers.testFlag(Qt::AltModifier) ||
        !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        return;
    }
    PostMessageW(reinterpret_cast<HWND>(window->window()->winId()), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace kavrel::platform

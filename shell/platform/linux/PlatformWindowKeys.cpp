// Linux: the window manager sees its keys (Alt+F4 and the like) before the program does.
#include "PlatformWindowKeys.h"

namespace kavrel::platform {

bool passOnWindowKey(QWidget *, const QKeyEvent *) {
    return false;
}

}  // namespace kavrel::platform

// Linux: the window manager sees its keys (Alt+F4 and the like) before the program does.
#include "PlatformWindowKeys.h"

namespace kavrel::platform {

void passOnWindowKey(QWidget *, const QKeyEvent *) {}

}  // namespace kavrel::platform

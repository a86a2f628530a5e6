// Windows: the frame follows from the window's styles, which Qt knows as soon as the
// native window exists.
#include <QWidget>
#include <QWindow>

#include "PlatformWindowFrame.h"

namespace kavrel::platform {

QMargins expectedFrameMargins(QWidget *window) {
    window->winId();
    return window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
}

}  // namespace kavrel::platform

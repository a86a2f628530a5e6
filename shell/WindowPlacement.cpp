#include "WindowPlacement.h"

#include <QWidget>

#include "platform/PlatformWindowFrame.h"

namespace kavrel {

QSize framedSize(QWidget *window) {
    return window->size().grownBy(platform::expectedFrameMargins(window));
}

void moveFrameTo(QWidget *window, QPoint origin) {
    // Once the native window exists but is not framed yet, Qt places it by its inner
    // area: the frame's corner is reached through the inner area's.
    if (window->windowHandle() != nullptr && window->frameGeometry() == window->geometry()) {
        const QMargins frame = platform::expectedFrameMargins(window);
        origin += QPoint(frame.left(), frame.top());
    }
    window->move(origin);
}

void centreFrameIn(QWidget *window, const QRect &area) {
    const QSize outer = framedSize(window);
    moveFrameTo(window, area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                (area.height() - outer.height()) / 2));
}

}  // namespace kavrel

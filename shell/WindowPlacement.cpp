#include "WindowPlacement.h"

#include <QWidget>

#include "platform/PlatformWindowFrame.h"

namespace kavrel {

QMargins frameMargins(QWidget *window) {
    return platform::expectedFrameMargins(window);
}

void moveFrameTo(QWidget *window, QPoint origin, const QMargins &frame) {
    // Once the native window exists but is not framed yet, Qt places it by its inner
    // area: the frame's corner is reached through the inner area's.
    if (window->windowHandle() != nullptr && window->frameGeometry() == window->geometry()) {
        origin += QPoint(frame.left(), frame.top());
    }
    window->move(origin);
}

void centreFrameIn(QWidget *window, const QRect &area) {
    const QMargins frame = frameMargins(window);
    const QSize outer = window->size().grownBy(frame);
    moveFrameTo(window,
                area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                        (area.height() - outer.height()) / 2),
                frame);
}

}  // namespace kavrel

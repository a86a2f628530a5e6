// The frame the window manager will put round a window, known before the window is shown
// where the platform can tell: windows are then placed by their frames from the start,
// with no jump once they appear.
#pragma once

#include <QMargins>

class QWidget;

namespace kavrel::platform {

// The frame's width on each side of the window, in the window's logical pixels; none
// where the platform has no frames or cannot say.
QMargins expectedFrameMargins(QWidget *window);

}  // namespace kavrel::platform

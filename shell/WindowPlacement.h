// Where the program's windows go: centred by their frames, as the user sees them, not by
// their inner areas.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace kavrel {

// The frame the window manager gives the window (or will give it), on each side.
QMargins frameMargins(QWidget *window);

// Moves the window, whose frame is the one given, so that the frame's top left corner
// is at the origin.
void moveFrameTo(QWidget *window, QPoint origin, const QMargins &frame);

// Moves the window so that its frame sits in the middle of the area.
void centreFrameIn(QWidget *window, const QRect &area);

}  // namespace kavrel

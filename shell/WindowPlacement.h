// Where the program's windows go: centred by their frames, as the user sees them, not by
// their inner areas.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kavrel {

// The window's size with the frame the window manager gives it (or will give it).
QSize framedSize(QWidget *window);

// Moves the window so that its frame's top left corner is at the origin.
void moveFrameTo(QWidget *window, QPoint origin);

// Moves the window so that its frame sits in the middle of the area.
void centreFrameIn(QWidget *window, const QRect &area);

}  // namespace kavrel

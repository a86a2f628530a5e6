// The shape of a button's window: the full rectangle less the corner pixels its face
// leaves out, so the window behind shows through there and takes the mouse.
#pragma once

#include <QRegion>

namespace kavrel {

QRegion BuildRegion(int buttonType, int width, int height);

}  // namespace kavrel

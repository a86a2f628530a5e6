// The font every window uses: Tahoma 8.25 pt.
#pragma once

#include <QFont>

namespace kavrel {

// Registers Debian's Tahoma (from fonts-wine) with the program when the system knows no
// Tahoma, so that text measures as the windows were laid out for. Call once after the
// application object exists.
void registerProgramFont();

QFont programFont();

}  // namespace kavrel

// A shown window holding XPCmdButtons, for tests that look at faces and drive input.
#pragma once

#include <QWidget>
#include <memory>

#include "XPCmdButton.h"

namespace kavrel::test {

// The settings every button of the program has.
void applyProgramLook(XPCmdButton &button);

class ButtonHost {
public:
    ButtonHost();
    // A button at (x, y) of the given size; shown at once.
    XPCmdButton *add(int x, int y, int width, int height, bool programLook = true);
    QWidget &window() { return *window_; }

private:
    std::unique_ptr<QWidget> window_;
};

// The colour of one surface pixel as 0x00BBGGRR.
ColorRef pixelAt(const XPCmdButton &button, int x, int y);

// How many surface pixels inside the rectangle have the colour.
int countColor(const XPCmdButton &button, QRect area, ColorRef colour);

}  // namespace kavrel::test

/*
 * Keeps one shown 640×480 window that owns every button `add` creates; each button has the window
 * as parent, so it is freed with the window. `pixelAt` and `countColor` read what a button has
 * painted into its surface, as `ColorRef` values.
 */
#include "ButtonHost.h"

#include <gtest/gtest.h>
#include <QTest>

#include "forms/ProgramButton.h"

namespace kavrel::test {

void applyProgramLook(XPCmdButton &button) {
    forms::applyProgramButtonLook(button);
}

ButtonHost::ButtonHost() : window_(std::make_unique<QWidget>()) {
    window_->resize(640, 480);
    window_->show();
    // Waits until the window is on screen, so later surface reads and input go to a painted
    // widget. If it never shows, the failure is recorded and the host is still built.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

XPCmdButton *ButtonHost::add(int x, int y, int width, int height, bool programLook) {
    auto *button = new XPCmdButton(window_.get());
    if (programLook) {
        applyProgramLook(*button);
    }
    button->setGeometry(x, y, width, height);
    button->show();
    return button;
}

ColorRef pixelAt(const XPCmdButton &button, int x, int y) {
    return fromQColor(QColor(button.surface().pixel(x, y)));
}

// `QRect`'s `right()` and `bottom()` are inclusive, so the loops visit exactly the rectangle's
// pixels: `QRect(0, 0, 3, 2)` checks six.
int countColor(const XPCmdButton &button, QRect area, ColorRef colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += pixelAt(button, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace kavrel::test

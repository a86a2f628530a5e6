// The program's side of the bus that Qt's accessibility speaks AT-SPI over on Linux.
// Made once the application object exists, it connects to the session bus on another
// thread while the main window is built: Qt's bridge connects the first time a control
// changes, in the middle of building it, and some 3 ms of waiting on the bus would be
// spent there. When the program ends (quickEnd, or destroyed after the event loop) it
// waits until the accessibility bus has taken what the program sent on it: a screen
// reader that pressed Exit gets its reply before the program ends. On Windows it does
// nothing; on Linux it connects only where Qt would (a session bus, a desktop platform).
#pragma once

#include <thread>

namespace kavrel {

class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

private:
    std::thread worker_;
};

}  // namespace kavrel

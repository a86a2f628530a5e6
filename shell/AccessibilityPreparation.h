// Qt's accessibility on Linux speaks AT-SPI over the session bus. It connects the first
// time a control changes, which is while the main window is built: some 3 ms of waiting
// on the bus. Made once the application object exists, this connects on another thread
// meanwhile, so that Qt finds the connection made. On Windows, and on Linux where Qt
// would not connect (no session bus, no desktop platform), it does nothing.
#pragma once

#include <thread>

namespace kavrel {

class AccessibilityPreparation {
public:
    AccessibilityPreparation();
    ~AccessibilityPreparation();  // waits for the connection
    AccessibilityPreparation(const AccessibilityPreparation &) = delete;
    AccessibilityPreparation &operator=(const AccessibilityPreparation &) = delete;

private:
    std::thread worker_;
};

}  // namespace kavrel

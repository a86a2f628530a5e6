// Linux: the session bus connection is Qt's own (QDBusConnection::sessionBus()), which
// any thread may make; Qt's AT-SPI bridge asks for the same one.
#include "AccessibilityPreparation.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QString>

namespace kavrel {

AccessibilityPreparation::AccessibilityPreparation() {
    // Only where Qt's bridge connects too: a desktop platform with a session bus. Without
    // an address libdbus would start a bus of its own, which is for Qt to decide.
    const QString platform = QGuiApplication::platformName();
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))) {
        return;
    }
    worker_ = std::thread([] { QDBusConnection::sessionBus(); });
}

AccessibilityPreparation::~AccessibilityPreparation() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

}  // namespace kavrel

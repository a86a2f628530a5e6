// Linux: the session bus connection is Qt's own (QDBusConnection::sessionBus()), which
// any thread may make and Qt's AT-SPI bridge asks for too. The bridge speaks to
// assistive technology on a connection of its own, named "a11y".
#include "AccessibilityBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QString>

#include "QuickEnd.h"

namespace kavrel {
namespace {

constexpr int kDrainTimeoutMs = 1000;

// Replies leave from Qt's D-Bus thread after the action that caused them returned, and
// an Exit pressed through AT-SPI ends the program right away (quickEnd). The bus answers
// a call only after the messages sent before it, so one round trip drains them.
void drainBridge() {
    const QDBusConnection bridge(QStringLiteral("a11y"));
    if (bridge.isConnected()) {
        bridge.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus.Peer"),
                                                   QStringLiteral("Ping")),
                    QDBus::Block, kDrainTimeoutMs);
    }
}

}  // namespace

AccessibilityBus::AccessibilityBus() {
    static const bool registered = [] {
        atQuickEnd(drainBridge);
        return true;
    }();
    static_cast<void>(registered);
    // Only where Qt's bridge connects too: a desktop platform with a session bus. Without
    // an address libdbus would start a bus of its own, which is for Qt to decide.
    const QString platform = QGuiApplication::platformName();
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))) {
        return;
    }
    worker_ = std::thread([] { QDBusConnection::sessionBus(); });
}

AccessibilityBus::~AccessibilityBus() {
    if (worker_.joinable()) {
        worker_.join();
    }
    drainBridge();
}

}  // namespace kavrel

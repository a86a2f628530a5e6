// Windows: the session's end (log off, shut down) asks every program to save its data
// first; the program has none to save and ends the way Exit ends it, with its clean-up,
// before Windows ends the process where it stands.
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>

#include "PlatformProcess.h"

namespace kavrel::platform {

void endWithSession(QObject *context, std::function<void()> end) {
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, context,
                     [end = std::move(end)](QSessionManager &) { end(); });
}

}  // namespace kavrel::platform

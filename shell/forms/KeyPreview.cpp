#include "forms/KeyPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "PlatformWindowKeys.h"

namespace kavrel::forms {
namespace {

bool altAlone(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) ==
           Qt::AltModifier;
}

// A quick Alt+F4 can be over before its close request arrives: the program sees the Alt
// key go down and up, the F4 goes to the window manager. A request that follows Alt
// closely, with no other key between, is taken as the manager's Alt+F4.
constexpr qint64 kAltF4Window = 250;  // milliseconds

QElapsedTimer &altPressed() {
    static QElapsedTimer timer;
    return timer;
}

class AltWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Alt && !key->isAutoRepeat()) {
                altPressed().start();
            } else if (key->key() != Qt::Key_Alt) {
                altPressed().invalidate();
            }
        }
        return false;
    }
};

void watchAlt() {
    static QPointer<AltWatch> watch;
    if (watch.isNull() && qApp != nullptr) {
        watch = new AltWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

}  // namespace

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    // Key events go to the focus widget; only an application-wide filter sees them first.
    qApp->installEventFilter(this);
    watchAlt();
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != window_) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    if (isAltF4(key)) {
        return true;
    }
    platform::passOnWindowKey(window_, key);
    return handler_ ? handler_(key) : false;
}

bool isAltF4(const QKeyEvent *event) {
    return event->key() == Qt::Key_F4 && altAlone(event->modifiers());
}

bool isWindowManagerAltF4(const QCloseEvent *event) {
    if (!event->spontaneous()) {
        return false;
    }
    // The keyboard as it is now, asked of the window system: the request carries no keys.
    if (altAlone(QGuiApplication::queryKeyboardModifiers())) {
        return true;
    }
    return altPressed().isValid() && altPressed().elapsed() < kAltF4Window;
}

void closeOnEscape(QWidget *window) {
    new KeyPreview(window, [window](QKeyEvent *key) {
        if (key->key() == Qt::Key_Escape) {
            window->close();
            return true;
        }
        return false;
    });
}

}  // namespace kavrel::forms

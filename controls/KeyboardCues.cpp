/*
 * An application-wide event filter sets a property on a window the first time Tab, Shift+Tab, an
 * arrow or Alt is pressed in it, and keyboardCuesShown reads that property from any widget's
 * window. The first such key repaints every widget in that window and forces a fresh face on a
 * focused XPCmdButton.
 */
#include "KeyboardCues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "XPCmdButton.h"

namespace kavrel {
namespace {

constexpr char kShown[] = "kavrelKeyboardCues";

bool movesFocusOrAsksForKeys(const QKeyEvent *key) {
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Alt:
            return true;
        default:
            return false;
    }
}

class CueWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            movesFocusOrAsksForKeys(static_cast<QKeyEvent *>(event))) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            // The property check limits the repaint to the first such key in each window, since
            // nothing here clears it.
            if (!window->property(kShown).toBool()) {
                window->setProperty(kShown, true);
                // Before the key moves the focus, so that the control it reaches draws
                // its mark; the one that has it now draws it too.
                for (QWidget *child : window->findChildren<QWidget *>()) {
                    child->update();
                }
                if (auto *button = qobject_cast<XPCmdButton *>(window->focusWidget())) {
                    // Forced because paintEvent only copies the stored picture, so update() alone
                    // would show the old face without its mark.
                    button->Redraw(button->currentState(), true);
                }
            }
        }
        // The key is never consumed, so it still reaches its target.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool keyboardCuesShown(const QWidget *widget) {
    return widget != nullptr && widget->window()->property(kShown).toBool();
}

void watchKeyboardCues() {
    // Only one filter is ever installed; a call made before qApp exists does nothing, and a later
    // call installs it.
    static CueWatcher *watcher = nullptr;
    if (watcher == nullptr && qApp != nullptr) {
        watcher = new CueWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

}  // namespace kavrel

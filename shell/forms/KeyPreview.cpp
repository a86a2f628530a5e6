#include "forms/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kavrel::forms {

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    // Key events go to the focus widget; only an application-wide filter sees them first.
    qApp->installEventFilter(this);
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
    return handler_ ? handler_(key) : false;
}

bool isAltF4(const QKeyEvent *event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    return event->key() == Qt::Key_F4 && mods == Qt::AltModifier;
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

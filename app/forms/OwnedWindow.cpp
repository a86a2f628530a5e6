#include "forms/OwnedWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace kavrel::forms {

// The fixed-size hint gives a dialog border that cannot be dragged to resize, and the flags leave
// out minimise and maximise.
Qt::WindowFlags ownedWindowFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void centreOnOwner(QWidget *window) {
    QRect area;
    if (const QWidget *owner = window->parentWidget()) {
        area = owner->window()->geometry();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // Uses the window's current size, so call this after the window is sized. For example, an
    // owner at 100,100 of 800 by 600 and a 320 by 240 window give 339,279.
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace kavrel::forms

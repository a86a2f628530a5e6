/*
 * Shared base for modal windows opened from another window. The constructor builds the window from
 * its definition, registers it under its slot and centres it. closeEvent first passes each close
 * through the window manager's Alt+F4 check and then through the subclass's Form_QueryUnload.
 */
#include "forms/OwnedWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "ShellHelpers.h"
#include "WindowPlacement.h"
#include "forms/KeyPreview.h"

namespace kavrel::forms {

Qt::WindowFlags ownedWindowFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void centreOnOwner(QWidget *window) {
    QRect area;
    // The owner's top-level frame is used even when the owner is a child widget.
    if (const QWidget *owner = window->parentWidget()) {
        area = owner->window()->frameGeometry();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    centreFrameIn(window, area);
}

OwnedWindow::OwnedWindow(QWidget *owner, ProgramWindow slot, const WindowDef &window,
                         std::span<const ControlDef> controls)
    : QDialog(owner, ownedWindowFlags()) {
    setModal(true);
    applyWindowDef(this, window);
    buildControls(this, controls);
    SetIcon(this, QStringLiteral("AAA"), false);
    registerProgramWindow(slot, this);
    // The size is fixed by the definition, so the place is known now.
    centreOnOwner(this);
}

void OwnedWindow::closeEvent(QCloseEvent *event) {
    // Checked before Form_QueryUnload, so the manager's Alt+F4 never asks the subclass anything.
    if (isWindowManagerAltF4(event)) {
        event->ignore();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel);
    // A subclass that sets cancel keeps the window open; otherwise QDialog closes it as usual.
    if (cancel) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace kavrel::forms

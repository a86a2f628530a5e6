// What every window opened from another one shares: a modal dialog owned by the opener,
// with a fixed border and only a close box, no taskbar button, the program icon, centred
// on its owner, and registered so that the main window's unload can close it.
#pragma once

#include <QDialog>
#include <span>

#include "ProgramWindows.h"
#include "forms/FormDefinition.h"

namespace kavrel::forms {

// Window flags of an owned window: title, system menu and close box; no minimise or
// maximise box.
Qt::WindowFlags ownedWindowFlags();

// Centres the window's frame on its owner's (on the primary screen when it has none).
void centreOnOwner(QWidget *window);

class OwnedWindow : public QDialog {
    Q_OBJECT

protected:
    // Builds the window from its definition with its controls, under its registry slot.
    OwnedWindow(QWidget *owner, ProgramWindow slot, const WindowDef &window,
                std::span<const ControlDef> controls);

    // What the window does when it is about to close, before it goes; setting cancel keeps
    // it open.
    virtual void Form_QueryUnload(bool &cancel) { (void)cancel; }

    // The window manager's Alt+F4 leaves the window open; any other close unloads it.
    void closeEvent(QCloseEvent *event) override;
};

}  // namespace kavrel::forms

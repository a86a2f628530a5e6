/*
 * Keeps one window per ProgramWindow slot in a static array of QPointer, so a window that has been
 * destroyed reads as null. unloadProgramWindows closes any window still alive and empties every
 * slot. endProcess calls the ender set through setProcessEnder, or exits the Qt event loop with
 * code 0 when none is set.
 */
#include "ProgramWindows.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <array>

namespace kavrel {
namespace {

std::array<QPointer<QWidget>, 5> &registeredWindows() {
    static std::array<QPointer<QWidget>, 5> windows;
    return windows;
}

ProcessEnder &currentEnder() {
    static ProcessEnder ender;
    return ender;
}

}  // namespace

void registerProgramWindow(ProgramWindow slot, QWidget *window) {
    registeredWindows()[static_cast<std::size_t>(slot)] = window;
}

void unloadProgramWindows() {
    for (QPointer<QWidget> &window : registeredWindows()) {
        if (window) {
            window->close();
        }
        window = nullptr;
    }
}

ProcessEnder setProcessEnder(ProcessEnder ender) {
    // The old ender is handed back, so a caller can put it back later.
    ProcessEnder previous = std::move(currentEnder());
    currentEnder() = std::move(ender);
    return previous;
}

void endProcess() {
    if (currentEnder()) {
        currentEnder()();
    } else {
        QCoreApplication::exit(0);
    }
}

}  // namespace kavrel

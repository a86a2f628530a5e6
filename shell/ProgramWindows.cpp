#include "ProgramWindows.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdio>

#include "QuickEnd.h"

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
    ProcessEnder previous = std::move(currentEnder());
    currentEnder() = std::move(ender);
    return previous;
}

void endProcess() {
    if (currentEnder()) {
        currentEnder()();
        return;
    }
    // At once: a handler further up the stack (a timed press waiting in its own event
    // loop, a modal window's exec) must not go on with the program's windows gone.
    std::fflush(nullptr);
    quickEnd(0);
}

}  // namespace kavrel

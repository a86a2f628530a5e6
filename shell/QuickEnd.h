// Ending the program at once, as std::quick_exit does: no destructors, no atexit
// handlers, only the few handlers registered here, last first. The program's own because
// the C runtime mingw-w64 links by default has no quick_exit.
#pragma once

namespace kavrel {

// Registers a handler for quickEnd; a handful at most.
void atQuickEnd(void (*handler)());

// Runs the registered handlers and ends the process with `code`.
[[noreturn]] void quickEnd(int code);

}  // namespace kavrel

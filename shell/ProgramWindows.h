// The program's windows as the main window's unload sees them: each opened window is
// registered under its slot, and unloading closes them in a fixed order before the
// process ends.
#pragma once

#include <functional>

class QWidget;

namespace kavrel {

// The order of this list is the order of unloading.
enum class ProgramWindow { About, Viewer, Definition, Encode, Decode };

// Remembers the window (until it is destroyed) so that unloading can close it.
void registerProgramWindow(ProgramWindow slot, QWidget *window);

// Closes every registered window still open, About first, Decode last.
void unloadProgramWindows();

// Ends the process at once with status 0; tests install a recorder. An empty function
// restores the default.
using ProcessEnder = std::function<void()>;
ProcessEnder setProcessEnder(ProcessEnder ender);
void endProcess();

}  // namespace kavrel

// The Windows shell in plain C++ without Qt, so that it cross-builds and is tested under
// Wine: opening a target with its default program, and the URL cache.
#pragma once

#include <string>

namespace kavrel::platform::win {

// The show command handed to the shell: 0 (hidden) to 6 (minimised) as given, anything
// else a normal window (1).
int showCommandFor(int requested);

// Opens the target with ShellExecuteW and showCommandFor(showCommand); returns the shell's
// code, above 32 for success.
int shellExecuteOpen(const std::wstring &target, int showCommand);

// Removes the address from the URL cache; false when it was not there or could not go.
bool forgetCachedUrl(const std::wstring &address);

}  // namespace kavrel::platform::win

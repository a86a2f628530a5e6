#include "WindowsShell.h"

// windows.h first: the shell's and the internet library's headers build on it.
#include <windows.h>

#include <shellapi.h>
#include <wininet.h>

#include <cstdint>

namespace kavrel::platform::win {

int showCommandFor(int requested) {
    return requested < SW_HIDE || requested > SW_MINIMIZE ? SW_SHOWNORMAL : requested;
}

int shellExecuteOpen(const std::wstring &target, int showCommand) {
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, target.c_str(), nullptr, nullptr,
                                           showCommandFor(showCommand));
    // Not a real instance handle: the shell's result code, carried in one.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

bool forgetCachedUrl(const std::wstring &address) {
    return DeleteUrlCacheEntryW(address.c_str()) != FALSE;
}

}  // namespace kavrel::platform::win

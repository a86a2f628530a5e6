#include <windows.h>

#include "Bitness.h"

namespace kavrel::sysinfo {

bool is64BitSystem() {
    // A 64-bit process runs only on 64-bit Windows; WOW64 is the 32-bit process's view.
    if constexpr (sizeof(void *) == 8) {
        return true;
    }
    using IsWow64ProcessFn = BOOL(WINAPI *)(HANDLE, PBOOL);
    const HMODULE kernel = GetModuleHandleA("kernel32");
    const FARPROC found = kernel ? GetProcAddress(kernel, "IsWow64Process") : nullptr;
    if (!found) {
        return false;  // a system without WOW64 is 32-bit
    }
    // Through void (*)() so that the compiler accepts the change of function type.
    const auto isWow64Process =
        reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void (*)()>(found));
    BOOL flag = FALSE;
    return isWow64Process(GetCurrentProcess(), &flag) && flag;
}

}  // namespace kavrel::sysinfo

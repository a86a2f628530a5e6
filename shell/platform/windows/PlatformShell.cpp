// Windows: ShellExecute opens the target; the URL cache forgets an address on request.
#include <shellapi.h>
#include <windows.h>
#include <wininet.h>

#include <cstdint>

#include "PlatformShell.h"

namespace kavrel::platform {

int shellOpen(const QString &target, int showCommand) {
    const std::wstring file = target.toStdWString();
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, file.c_str(), nullptr, nullptr, showCommand);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

void clearCachedUrl(const QString &address) {
    const std::wstring url = address.toStdWString();
    DeleteUrlCacheEntryW(url.c_str());
}

}  // namespace kavrel::platform

// Windows: ShellExecute opens the target; the URL cache forgets an address on request.
// The plain WindowsShell talks to Windows; this file only converts Qt's text.
#include "PlatformShell.h"
#include "WindowsShell.h"

namespace kavrel::platform {

int shellOpen(const QString &target, int showCommand) {
    return win::shellExecuteOpen(target.toStdWString(), showCommand);
}

void clearCachedUrl(const QString &address) {
    win::forgetCachedUrl(address.toStdWString());
}

}  // namespace kavrel::platform

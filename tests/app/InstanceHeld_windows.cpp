/*
 * Reports the instance as held exactly when the user's instance mutex can be opened by name; the
 * handle is closed at once.
 */
#include <windows.h>

#include "InstanceHeld.h"
#include "WindowsProcess.h"

namespace kavrel::test {

bool instanceHeld(const QString &) {
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, platform::win::instanceMutexName().c_str());
    if (mutex == nullptr) {
        return false;
    }
    CloseHandle(mutex);
    return true;
}

}  // namespace kavrel::test

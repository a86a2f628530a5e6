// Windows: the raw command line and the executable's name. What Windows
// says is read by the plain WindowsProcess; this file only hands it to Qt.
#include <QString>

#include "PlatformProcess.h"
#include "WindowsProcess.h"

namespace kavrel::platform {

QString argumentText(int, char *[]) {
    // argv has lost the quotes and blanks the switches are matched against.
    return QString::fromStdWString(win::ownArgumentText());
}

QString executableName() {
    return QString::fromStdWString(win::executableNameOf(win::runningExecutablePath()));
}

}  // namespace kavrel::platform

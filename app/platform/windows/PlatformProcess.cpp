// Windows: the raw command line, the lock in the user's temporary folder. What Windows
// says is read by the plain WindowsProcess; this file only hands it to Qt.
#include <QDir>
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

QString lockFolder() {
    return QDir::fromNativeSeparators(QString::fromStdWString(win::userTemporaryFolder()));
}

}  // namespace kavrel::platform

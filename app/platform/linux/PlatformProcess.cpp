// Linux: arguments from argv, the lock in the user's runtime folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "PlatformProcess.h"

namespace kavrel::platform {

QString argumentText(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments.join(u' ');
}

QString executableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString lockFolder() {
    // Read directly: QStandardPaths would print a warning when the variable is missing,
    // and a switch run prints nothing.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
        return runtime;
    }
    const QString own = QDir::tempPath() + QStringLiteral("/kavrel-") +
                        QString::number(qHash(QDir::homePath()), 16);
    QDir().mkpath(own);
    return own;
}

}  // namespace kavrel::platform

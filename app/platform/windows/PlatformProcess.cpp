// Windows: the raw command line, the lock in the user's temporary folder.
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "PlatformProcess.h"

namespace kavrel::platform {

QString argumentText(int, char *[]) {
    const QString line = QString::fromWCharArray(GetCommandLineW());
    qsizetype i = 0;
    // The program's name comes first, quoted or up to the first blank.
    if (i < line.size() && line[i] == u'"') {
        i = line.indexOf(u'"', 1);
        i = i < 0 ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t') {
            ++i;
        }
    }
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) {
        ++i;
    }
    return line.mid(i);
}

QString executableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".exe");
}

QString lockFolder() {
    return QDir::tempPath();
}

}  // namespace kavrel::platform

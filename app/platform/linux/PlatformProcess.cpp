// Linux: arguments from argv, the lock in the user's runtime folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "PlatformProcess.h"

namespace kavrel::platform {
namespace {

// Made with mode 0700 when missing, and taken only when it is a folder (not a link to
// one) that this user owns and nobody else may enter.
bool privateFolder(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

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
    // A shared temporary folder: the name is taken first, then checked to be ours alone,
    // so that another user who made it first cannot hold the lock for us.
    const QString shared =
        QDir::tempPath() + QStringLiteral("/kavrel-") + QString::number(::geteuid());
    if (privateFolder(shared)) {
        return shared;
    }
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(cache);
    const QString own = cache + QStringLiteral("/kavrel");
    return privateFolder(own) ? own : QString();
}

}  // namespace kavrel::platform

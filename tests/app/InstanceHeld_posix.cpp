/*
 * Opens kavrelapp.lock in the runtime folder and tries a shared lock without waiting; if the file
 * is missing, no instance holds it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "InstanceHeld.h"

namespace kavrel::test {

bool instanceHeld(const QString &runtimeFolder) {
    const QByteArray path = QFile::encodeName(runtimeFolder + QLatin1String("/kavrelapp.lock"));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Only EWOULDBLOCK, which means a lock is held elsewhere, counts as held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace kavrel::test

// Linux: an flock on a file in a folder of the user's own. The kernel gives the lock back
// when the process ends, however it ends, so a copy that was killed never stops the next,
// and nothing has to guess whether a lock's owner still runs.
#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/PlatformProcess.h"

namespace kavrel {

struct SingleInstance::Held {
    ~Held() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int fd = -1;
};

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::acquire() {
    const QString folder = platform::lockFolder();
    if (folder.isEmpty()) {
        return Start::NoOwnFolder;
    }
    held_ = std::make_unique<Held>();
    const QByteArray path = QFile::encodeName(folder + QLatin1String("/kavrelapp.lock"));
    // Not handed on to the programs this one starts (a browser): the lock would outlive it.
    held_->fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (held_->fd < 0) {
        // A folder of the user's own that cannot take the lock file (a full disk) is no
        // reason not to start.
        return Start::Acquired;
    }
    if (::flock(held_->fd, LOCK_EX | LOCK_NB) == 0) {
        return Start::Acquired;
    }
    // Only a lock held by another copy stops this one.
    return errno == EWOULDBLOCK ? Start::Running : Start::Acquired;
}

}  // namespace kavrel

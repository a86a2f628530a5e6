// Linux: a lock file in a folder of the user's own.
#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

#include "QuickEnd.h"
#include "platform/PlatformProcess.h"

namespace kavrel {
namespace {

// The lock the running copy holds, given back even when the process ends at once.
QLockFile *heldLock = nullptr;

void releaseHeldLock() {
    if (heldLock != nullptr) {
        heldLock->unlock();
    }
}

}  // namespace

struct SingleInstance::Held {
    explicit Held(const QString &path) : lock(path) {}
    QLockFile lock;
};

SingleInstance::SingleInstance() = default;

SingleInstance::Start SingleInstance::acquire() {
    const QString folder = platform::lockFolder();
    if (folder.isEmpty()) {
        return Start::NoOwnFolder;
    }
    held_ = std::make_unique<Held>(folder + QLatin1String("/kavrelapp.lock"));
    // A lock left by a crashed copy is taken over: QLockFile checks that its owner is gone.
    if (held_->lock.tryLock(0)) {
        heldLock = &held_->lock;
        static const bool registered = [] {
            atQuickEnd(releaseHeldLock);
            return true;
        }();
        static_cast<void>(registered);
        return Start::Acquired;
    }
    // Only a lock held by another copy stops this one; a folder of the user's own that
    // cannot take the lock file (a full disk) is no reason not to start.
    return held_->lock.error() == QLockFile::LockFailedError ? Start::Running : Start::Acquired;
}

SingleInstance::~SingleInstance() {
    if (held_ != nullptr && heldLock == &held_->lock) {
        heldLock = nullptr;
    }
}

}  // namespace kavrel

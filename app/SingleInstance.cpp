#include "SingleInstance.h"

#include <QDir>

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

SingleInstance::Start SingleInstance::acquire() {
    const QString folder = platform::lockFolder();
    if (folder.isEmpty()) {
        return Start::NoOwnFolder;
    }
    lock_ = std::make_unique<QLockFile>(folder + QLatin1String("/kavrelapp.lock"));
    // A lock left by a crashed copy is taken over: QLockFile checks that its owner is gone.
    if (lock_->tryLock(0)) {
        heldLock = lock_.get();
        static const bool registered = [] {
            atQuickEnd(releaseHeldLock);
            return true;
        }();
        static_cast<void>(registered);
        return Start::Acquired;
    }
    // Only a lock held by another copy stops this one; a folder of the user's own that
    // cannot take the lock file (a full disk) is no reason not to start.
    return lock_->error() == QLockFile::LockFailedError ? Start::Running : Start::Acquired;
}

SingleInstance::~SingleInstance() {
    if (heldLock == lock_.get()) {
        heldLock = nullptr;
    }
}

}  // namespace kavrel

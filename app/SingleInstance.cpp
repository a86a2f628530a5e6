#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace kavrel {

bool SingleInstance::acquire() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    QDir().mkpath(folder);
    lock_ = std::make_unique<QLockFile>(folder + QLatin1String("/kavrelapp.lock"));
    // A lock left by a crashed copy is taken over: QLockFile checks that its owner is gone.
    return lock_->tryLock(0);
}

}  // namespace kavrel

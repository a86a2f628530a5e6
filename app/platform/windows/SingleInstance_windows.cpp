// Windows: a named mutex of the user's in the session, as Windows programs tell a running
// copy. Windows gives it back when the process ends, however it ends.
#include "SingleInstance.h"

#include "WindowsProcess.h"

namespace kavrel {

struct SingleInstance::Held {
    explicit Held(const std::wstring &name) : mutex(name) {}
    platform::win::InstanceMutex mutex;
};

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::acquire() {
    held_ = std::make_unique<Held>(platform::win::instanceMutexName());
    return held_->mutex.heldElsewhere() ? Start::Running : Start::Acquired;
}

}  // namespace kavrel

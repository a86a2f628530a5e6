// One copy of the program at a time, per user, held for as long as the program runs and
// given back by the system however it ends: a locked file in the user's runtime folder on
// Linux, a named mutex on Windows.
#pragma once

#include <memory>

namespace kavrel {

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();

    enum class Start {
        Acquired,     // this copy runs
        Running,      // another copy holds the lock
        NoOwnFolder,  // no folder of the user's own could hold the lock
    };
    Start acquire();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace kavrel

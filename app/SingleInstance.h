// One copy of the program at a time, per user: a lock file in the user's runtime folder,
// held for as long as the program runs.
#pragma once

#include <QLockFile>
#include <memory>

namespace kavrel {

class SingleInstance {
public:
    ~SingleInstance();

    enum class Start {
        Acquired,     // this copy runs
        Running,      // another copy holds the lock
        NoOwnFolder,  // no folder of the user's own could hold the lock
    };
    Start acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace kavrel

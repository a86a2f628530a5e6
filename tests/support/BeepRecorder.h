// Stands in for the system beep while it lives: counts the beeps, sounds none.
#pragma once

#include "ShellHelpers.h"

namespace kavrel::test {

class BeepRecorder {
public:
    BeepRecorder() {
        previous_ = setBeeper([this] { ++beeps; });
    }
    ~BeepRecorder() { setBeeper(previous_); }
    BeepRecorder(const BeepRecorder &) = delete;
    BeepRecorder &operator=(const BeepRecorder &) = delete;

    int beeps = 0;

private:
    Beeper previous_;
};

}  // namespace kavrel::test

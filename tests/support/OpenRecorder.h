// Stands in for the shell while it lives: records what ShellOpen hands over, opens nothing.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "ShellHelpers.h"

namespace kavrel::test {

class OpenRecorder {
public:
    OpenRecorder() {
        previous_ = setShellOpener([this](const QString &target, int show) {
            opened.emplace_back(target, show);
            return 42;  // what the shell answers for success
        });
    }
    ~OpenRecorder() { setShellOpener(previous_); }
    OpenRecorder(const OpenRecorder &) = delete;
    OpenRecorder &operator=(const OpenRecorder &) = delete;

    // Target and show command of every opening, in order.
    std::vector<std::pair<QString, int>> opened;

private:
    ShellOpener previous_;
};

}  // namespace kavrel::test

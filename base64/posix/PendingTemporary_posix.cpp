#include "PendingTemporary_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

#include "FileEndpoints.h"

namespace kavrel::b64 {
namespace {

// Only a fixed buffer and plain flags: all a signal handler may touch.
std::array<char, 64> pendingName{};
volatile int pendingFolder = -1;
volatile std::sig_atomic_t pendingSet = 0;

// Installed with SA_RESETHAND: raising the signal again ends the process as it would have.
void removeOnSignal(int signal) {
    removePendingTemporaryFile();
    std::raise(signal);
}

}  // namespace

namespace posix {

void setPendingTemporary(int folder, const char *name) noexcept {
    const std::size_t length = std::strlen(name);
    pendingSet = 0;
    if (length >= pendingName.size()) {
        return;  // our own names are short; nothing else is ever registered
    }
    std::memcpy(pendingName.data(), name, length + 1);
    pendingFolder = folder;
    pendingSet = 1;
}

void clearPendingTemporary() noexcept {
    pendingSet = 0;
}

}  // namespace posix

void removeTemporaryOnTermination() {
    // Every signal whose default action ends the process and that can be caught.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                             SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;  // started with it ignored (nohup): it stays so
        }
        struct sigaction action {};
        action.sa_handler = removeOnSignal;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void removePendingTemporaryFile() noexcept {
    if (pendingSet != 0) {
        pendingSet = 0;
        ::unlinkat(pendingFolder, pendingName.data(), 0);
    }
}

}  // namespace kavrel::b64

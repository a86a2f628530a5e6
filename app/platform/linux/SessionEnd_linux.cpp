// Linux: the signals a session's end sends (SIGTERM, SIGHUP at logout, SIGINT from a
// terminal) reach the window thread through a pipe, so the program ends the way Exit
// ends it, with its clean-up, instead of dying where it stands.
#include <fcntl.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "PlatformProcess.h"

namespace kavrel::platform {
namespace {

int wakeUp[2] = {-1, -1};

void onSessionSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

}  // namespace

void endWithSession(QObject *context, std::function<void()> end) {
    if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // without a pipe the signals keep their default: the program just ends
    }
    auto *notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)]() {
        std::array<char, 16> drained{};
        while (::read(wakeUp[0], drained.data(), drained.size()) > 0) {
        }
        end();
    });
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;  // started with it ignored (nohup): it stays so
        }
        struct sigaction action {};
        action.sa_handler = onSessionSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace kavrel::platform

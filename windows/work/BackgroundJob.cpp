#include "BackgroundJob.h"

#include <QPromise>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

namespace kavrel {

// Shared by the window's thread and the work's, which may outlive the job.
struct BackgroundJob::Shared {
    enum State { Running, Stopped, Publishing };
    std::atomic<int> state{Running};
    std::atomic<std::uint64_t> bytesDone{0};
    // The input's length plus one; 0 while none is known (a pipe).
    std::atomic<std::uint64_t> lengthPlusOne{0};
};

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &BackgroundJob::reportEnd);
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &BackgroundJob::reportProgress);
}

BackgroundJob::~BackgroundJob() {
    stop();
}

void BackgroundJob::start(Work work) {
    if (m_running) {
        return;
    }
    m_shared = std::make_shared<Shared>();
    m_lastPercent = 0;
    m_lastBytes = 0;
    QPromise<bool> promise;
    m_watcher.setFuture(promise.future());
    m_running = true;
    m_progressTimer.start();
    // A thread of its own rather than one from a pool: a job stuck in the system (writing
    // to a full pipe) must not hold back the program's end, and nothing waits for it.
    std::thread([promise = std::move(promise), work = std::move(work),
                 shared = m_shared]() mutable {
        promise.start();
        Control control;
        // Progress goes through plain counters the window's thread looks at: a future's
        // own progress drops every value that is not above the last one, which is every
        // report of an input whose length nobody knows.
        control.progress = [&shared](std::uint64_t done, std::optional<std::uint64_t> length) {
            shared->bytesDone.store(done, std::memory_order_relaxed);
            shared->lengthPlusOne.store(length ? *length + 1 : 0, std::memory_order_relaxed);
            return shared->state.load() != Shared::Stopped;
        };
        // Once the work passes here, a stop can no longer keep the old output.
        control.publish = [&shared]() {
            int expected = Shared::Running;
            return shared->state.compare_exchange_strong(expected, Shared::Publishing);
        };
        bool written = false;
        try {
            written = work(control);
        } catch (...) {
            written = false;  // work that threw wrote nothing
        }
        promise.addResult(written);
        promise.finish();
    }).detach();
}

bool BackgroundJob::stop() {
    if (!m_running) {
        return true;
    }
    int expected = Shared::Running;
    if (!m_shared->state.compare_exchange_strong(expected, Shared::Stopped)) {
        return false;  // being put in place: its end is reported as it comes
    }
    m_running = false;
    m_progressTimer.stop();
    QFuture<bool> future = m_watcher.future();
    // The watcher lets go first, so that nothing the work still reports arrives here.
    m_watcher.setFuture(QFuture<bool>());
    future.cancel();
    return true;
}

void BackgroundJob::reportProgress() {
    if (!m_running) {
        return;
    }
    const std::uint64_t done = m_shared->bytesDone.load(std::memory_order_relaxed);
    const std::uint64_t lengthPlusOne = m_shared->lengthPlusOne.load(std::memory_order_relaxed);
    const std::uint64_t length = lengthPlusOne - 1;
    const int percent = lengthPlusOne > 1
                            ? static_cast<int>(std::min<std::uint64_t>(done, length) * 100 / length)
                            : -1;
    if (percent == m_lastPercent && (percent >= 0 || done == m_lastBytes)) {
        return;
    }
    m_lastPercent = percent;
    m_lastBytes = done;
    emit progress(percent, done);
}

void BackgroundJob::reportEnd() {
    if (!m_running) {
        return;
    }
    m_running = false;
    m_progressTimer.stop();
    const QFuture<bool> future = m_watcher.future();
    emit finished(future.resultCount() > 0 && future.result());
}

}  // namespace kavrel

#include "FileJob.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kavrel {
namespace {

// How often the window looks at the conversion: often enough for a live percentage and
// a prompt end, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kPollInterval{50};

// How long stop() waits for a conversion between two blocks; a block takes milliseconds,
// so only a conversion blocked in the system takes longer.
constexpr std::chrono::seconds kStopWait{5};

}  // namespace

// What the job's thread and the window share; it lives as long as either needs it.
struct FileJob::Shared {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> read{0};
    std::atomic<std::int64_t> length{-1};  // -1: unknown
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool written = false;
};

FileJob::FileJob(QObject *parent) : QObject(parent) {
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &FileJob::poll);
}

FileJob::~FileJob() {
    stop();
}

void FileJob::start(Work work) {
    if (m_running) {
        return;
    }
    m_shared = std::make_shared<Shared>();
    m_running = true;
    m_lastPercent = -2;
    m_lastBytes = 0;
    std::thread([shared = m_shared, work = std::move(work)] {
        const b64::FileProgress observer = [&shared](std::uint64_t read,
                                                     std::optional<std::uint64_t> length) {
            shared->read = read;
            shared->length = length ? static_cast<std::int64_t>(*length) : -1;
            return !shared->stop;
        };
        bool written = false;
        try {
            written = work(observer);
        } catch (...) {
            written = false;  // a conversion that threw wrote nothing
        }
        const std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->written = written;
        shared->ended.notify_all();
    }).detach();
    m_poll.start();
}

void FileJob::stop() {
    if (!m_running) {
        return;
    }
    m_poll.stop();
    m_running = false;
    m_shared->stop = true;
    std::unique_lock lock(m_shared->mutex);
    m_shared->ended.wait_for(lock, kStopWait, [this] { return m_shared->done; });
}

void FileJob::poll() {
    bool done = false;
    bool written = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        done = m_shared->done;
        written = m_shared->written;
    }
    const std::uint64_t read = m_shared->read;
    const std::int64_t length = m_shared->length;
    int percent = -1;
    if (length > 0) {
        percent = static_cast<int>(read * 100 / static_cast<std::uint64_t>(length));
    }
    if (!done && (percent != m_lastPercent || (percent < 0 && read != m_lastBytes))) {
        m_lastPercent = percent;
        m_lastBytes = read;
        emit progress(percent, read);
    }
    if (done) {
        m_poll.stop();
        m_running = false;
        emit finished(written);
    }
}

}  // namespace kavrel

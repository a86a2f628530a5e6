#include "BackgroundJob.h"

#include <QPromise>
#include <thread>

namespace kavrel {

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<bool>::progressTextChanged, this,
            &BackgroundJob::reportProgress);
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &BackgroundJob::reportEnd);
}

BackgroundJob::~BackgroundJob() {
    stop();
}

void BackgroundJob::start(Work work) {
    if (m_running) {
        return;
    }
    QPromise<bool> promise;
    // -1 stands for an input whose length nobody knows; the bytes done go as the text.
    promise.setProgressRange(-1, 100);
    m_watcher.setFuture(promise.future());
    m_running = true;
    // A thread of its own rather than one from a pool: a job stuck in the system must not
    // hold back the program's end, and nothing waits for it.
    std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
        promise.start();
        const b64::FileProgress observer = [&promise](std::uint64_t done,
                                                      std::optional<std::uint64_t> length) {
            const int percent = length && *length > 0 ? static_cast<int>(done * 100 / *length) : -1;
            promise.setProgressValueAndText(percent, QString::number(done));
            return !promise.isCanceled();
        };
        bool written = false;
        try {
            written = work(observer);
        } catch (...) {
            written = false;  // work that threw wrote nothing
        }
        promise.addResult(written);
        promise.finish();
    }).detach();
}

void BackgroundJob::stop() {
    if (!m_running) {
        return;
    }
    m_running = false;
    QFuture<bool> future = m_watcher.future();
    // The watcher lets go first, so that nothing the work still reports arrives here.
    m_watcher.setFuture(QFuture<bool>());
    future.cancel();
}

void BackgroundJob::reportProgress() {
    if (!m_running) {
        return;
    }
    emit progress(m_watcher.progressValue(), m_watcher.progressText().toULongLong());
}

void BackgroundJob::reportEnd() {
    if (!m_running) {
        return;
    }
    m_running = false;
    const QFuture<bool> future = m_watcher.future();
    emit finished(future.resultCount() > 0 && future.result());
}

}  // namespace kavrel

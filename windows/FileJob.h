// Runs one file conversion on a thread of its own, so that the window that started it
// keeps painting and answering: it tells how far the conversion got, and it can be
// stopped, in which case nothing is written.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "FileConversion.h"

namespace kavrel {

class FileJob : public QObject {
    Q_OBJECT

public:
    // The conversion: given the observer to report to, it answers whether the output
    // was written. It runs on the job's thread and must own or share all it uses.
    using Work = std::function<bool(const b64::FileProgress &)>;

    explicit FileJob(QObject *parent = nullptr);
    // Stops a conversion still running and waits for it to let go of the output.
    ~FileJob() override;

    // Starts the work; one conversion at a time.
    void start(Work work);
    bool isRunning() const { return m_running; }

    // Asks the conversion to stop and waits until it has (or until it is stuck in the
    // system, opening a pipe nobody writes to; then it is left to end on its own, and
    // it writes nothing). finished() is not emitted for a stopped conversion.
    void stop();

signals:
    // The share of the input read, 0 to 100; or -1 with the bytes read for an input
    // of unknown length (a pipe). Sent a few times a second at most.
    void progress(int percent, quint64 bytesRead);
    void finished(bool written);

private:
    struct Shared;
    void poll();

    std::shared_ptr<Shared> m_shared;
    QTimer m_poll;
    bool m_running = false;
    int m_lastPercent = -2;
    quint64 m_lastBytes = 0;
};

}  // namespace kavrel

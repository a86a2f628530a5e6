// Runs one piece of file work (a conversion, a save) off the window's thread, so that
// the window that started it keeps painting and answering: it tells how far the work got,
// and it can be stopped at any moment without waiting. A stop reaches the work wherever
// it waits: between blocks, in an open of a pipe nobody opens from the other side, and
// after the new content is durable but before it takes the output's name. Only a stop
// that comes once the output is being put in place is too late: the job says so, and
// reports its end as usual.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "FileConversion.h"

namespace kavrel {

class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // What the work reports to and asks: how far it got (answering false once the job is
    // stopped), and whether it may put its output in place.
    struct Control {
        b64::FileProgress progress;
        b64::PublishGate publish;
    };
    // The work answers whether its output was written. It runs on a thread of its own and
    // must own or share all it uses.
    using Work = std::function<bool(const Control &)>;

    explicit BackgroundJob(QObject *parent = nullptr);
    // Stops work still running, without waiting for it.
    ~BackgroundJob() override;

    // Starts the work; one at a time.
    void start(Work work);
    bool isRunning() const { return m_running; }

    // Stops the work and returns at once; finished() is not emitted for it, and its output
    // stays as it was. Answers false when the stop came too late (the output was already
    // being put in place): the job then goes on to its end and emits finished().
    bool stop();

    // How often the progress is looked at while the work runs.
    static constexpr int kProgressIntervalMs = 100;

signals:
    // The share of the input done, 0 to 100; or -1 with the bytes done for an input of
    // unknown length (a pipe). A few times a second at most, and only when it changed.
    void progress(int percent, quint64 bytesDone);
    void finished(bool written);

private:
    struct Shared;

    void reportProgress();
    void reportEnd();

    QFutureWatcher<bool> m_watcher;
    QTimer m_progressTimer;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
    int m_lastPercent = 0;
    quint64 m_lastBytes = 0;
};

}  // namespace kavrel

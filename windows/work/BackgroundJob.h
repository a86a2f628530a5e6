// Runs one piece of file work (a conversion, a save) off the window's thread, so that
// the window that started it keeps painting and answering: it tells how far the work got,
// and it can be stopped at any moment without waiting. A stopped job that is stuck in the
// system (opening a pipe nobody opens from the other side, writing to a full one) is left
// behind: it ends on its own later and writes nothing after the stop.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>

#include "FileConversion.h"

namespace kavrel {

class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // The work: given the observer to report to (which answers false once the job is
    // stopped), it answers whether its output was written. It runs on a thread of its
    // own and must own or share all it uses.
    using Work = std::function<bool(const b64::FileProgress &)>;

    explicit BackgroundJob(QObject *parent = nullptr);
    // Stops work still running, without waiting for it.
    ~BackgroundJob() override;

    // Starts the work; one at a time.
    void start(Work work);
    bool isRunning() const { return m_running; }

    // Stops the work and returns at once; finished() is not emitted for it.
    void stop();

signals:
    // The share of the input done, 0 to 100; or -1 with the bytes done for an input of
    // unknown length (a pipe). A few times a second at most.
    void progress(int percent, quint64 bytesDone);
    void finished(bool written);

private:
    void reportProgress();
    void reportEnd();

    QFutureWatcher<bool> m_watcher;
    bool m_running = false;
};

}  // namespace kavrel

// This process's threads as Linux shows them in /proc/self/task: for tests that wait
// until work the program runs on a thread of its own is stuck on a pipe, or has ended.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>

namespace kavrel::test {

struct ThreadState {
    qint64 id = 0;
    QString name;  // a thread started without a name of its own has the process's name
    QString wait;  // the kernel function it sleeps in; empty while it runs
};

inline QString procText(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll()).trimmed();
}

inline QList<ThreadState> threadStates() {
    QList<ThreadState> states;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString &id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadState state;
        state.id = id.toLongLong();
        state.name = procText(tasks + id + QStringLiteral("/comm"));
        state.wait = procText(tasks + id + QStringLiteral("/wchan"));
        if (state.wait == QLatin1String("0")) {
            state.wait.clear();
        }
        states << state;
    }
    return states;
}

// The threads that came since `before` without a name of their own: what the program
// starts with std::thread, as it does for its file work. Qt's threads name themselves.
inline QList<ThreadState> unnamedThreadsSince(const QList<ThreadState> &before) {
    const QString processName = procText(QStringLiteral("/proc/self/comm"));
    QList<ThreadState> found;
    for (const ThreadState &state : threadStates()) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&state](const ThreadState &b) { return b.id == state.id; });
        if (!old && state.name == processName) {
            found << state;
        }
    }
    return found;
}

// Whether a thread sleeping there waits on a pipe: in the open of a FIFO whose other end
// nobody has opened (wait_for_partner), in a read or write of a pipe (pipe_read,
// anon_pipe_write and the like), or in a poll, which both waits for a pipe and paces a
// work that tries again and again to open one.
inline bool waitsOnAPipe(const QString &wait) {
    return wait.contains(QLatin1String("partner")) || wait.contains(QLatin1String("pipe")) ||
           wait.contains(QLatin1String("poll"));
}

inline bool threadEnded(qint64 id) {
    return !QFile::exists(QStringLiteral("/proc/self/task/%1").arg(id));
}

// "1234 kavrel-test (wait_for_partner), ..." for failure messages.
inline std::string describe(const QList<ThreadState> &states) {
    QStringList parts;
    for (const ThreadState &state : states) {
        parts << QStringLiteral("%1 %2 (%3)").arg(state.id).arg(state.name, state.wait);
    }
    return parts.isEmpty() ? std::string("none") : parts.join(QStringLiteral(", ")).toStdString();
}

}  // namespace kavrel::test

/*
 * Runs a throwaway X desktop for the tests and drives it through external command-line tools.
 * `tool` is the single gateway to xprop, xwininfo and xdotool, whose text output the helpers parse
 * into `Window` values. `DesktopSession::start` must run first: it exports DISPLAY to this
 * process, so every later tool call and any QApplication made afterwards reach the new server.
 * `App` then launches the program under test on that display, with temporary runtime and home
 * folders of its own.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace kavrel::desktop {
namespace {

constexpr int kPollMs = 50;
// How long the X server and the window manager may take to start: each is waited for only
// until it answers, and on a machine busy with the rest of the tests (two cores, Qt
// building beside them) openbox now and then took more than 15 s.
constexpr int kStartLimitMs = 60000;

// Finds "label:" followed by an integer in xwininfo's text, e.g. "  Width: 640" gives 640; a
// missing label gives 0, not an error.
int number(const QByteArray &text, const char *label) {
    const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::optional<Window> describe(const QString &id) {
    const ToolRun info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    // A window that exists but is unmapped or still hidden is reported as absent, so callers keep
    // polling.
    if (info.status != 0 || !info.out.contains("IsViewable")) {
        return std::nullopt;
    }
    Window window{
        id,
        QRect(number(info.out, "Absolute upper-left X"), number(info.out, "Absolute upper-left Y"),
              number(info.out, "Width"), number(info.out, "Height")),
        {}};
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const ToolRun extents = tool(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    // Everything after '=' split on commas; when the property is not set yet there is no '=', the
    // list has one part and `frame` stays null.
    const QStringList parts = QString::fromUtf8(extents.out).section(u'=', 1).split(u',');
    if (parts.size() == 4) {
        // QMargins takes left, top, right, bottom, hence the 0, 2, 1, 3 order: "= 1, 1, 24, 4"
        // becomes left 1, top 24, right 1, bottom 4.
        window.frame = QMargins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(),
                                parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
    }
    return window;
}

QStringList windowIds(const QString &title) {
    // The title is escaped and anchored, so dots in a title like "Select File to Encode..." match
    // only themselves and longer titles never match.
    const ToolRun found =
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
              QLatin1Char('^') + QRegularExpression::escape(title) + u'$'});
    // One id per output line; a failed search prints nothing and so gives an empty list.
    return QString::fromUtf8(found.out).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

ToolRun tool(const QString &program, const QStringList &args, int timeoutMs) {
    QProcess process;
    process.start(program, args);
    // Also false at once when the program could not be started, so a missing tool comes back as
    // status -1 with "timed out" too.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.readAllStandardOutput(), "timed out"};
    }
    // A crashed tool counts as -1, like a timeout.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

DesktopSession::~DesktopSession() {
    // The window manager is stopped before the X server it is connected to; each gets 5 s to end
    // before it is killed.
    for (QProcess *process : {&manager_, &server_}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
}

bool DesktopSession::start(QString &why) {
    // The first display number nobody holds.
    int number = 90;
    // A display is taken when either its lock file or its socket exists.
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
        ++number;
    }
    display_ = QStringLiteral(":%1").arg(number);
    server_.start(QStringLiteral("Xvfb"), {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000)) {
        why = QStringLiteral("Xvfb does not start (package xvfb)");
        return false;
    }
    // Set before any xprop call below, and before main builds QApplication, so both use this
    // display.
    qputenv("DISPLAY", display_.toLocal8Bit());
    QElapsedTimer clock;
    clock.start();
    // xprop on the root window succeeds only once the server accepts clients.
    while (tool(QStringLiteral("xprop"), {QStringLiteral("-root")}).status != 0) {
        if (clock.elapsed() > kStartLimitMs) {
            why = QStringLiteral("Xvfb never answered on ") + display_;
            return false;
        }
        QThread::msleep(kPollMs);
    }
    manager_.start(QStringLiteral("openbox"), {});
    if (!manager_.waitForStarted(5000)) {
        why = QStringLiteral("openbox does not start (package openbox)");
        return false;
    }
    // The manager is at work once it names itself on the root window.
    while (!tool(QStringLiteral("xprop"),
                 {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .out.contains("window id")) {
        // The same clock is used for both waits, so the 60 s limit covers the server and openbox
        // together.
        if (clock.elapsed() > kStartLimitMs) {
            why = QStringLiteral("openbox never took over the display %1 (openbox: %2; Xvfb: %3)")
                      .arg(display_, QString::fromLocal8Bit(manager_.readAllStandardError()),
                           QString::fromLocal8Bit(server_.readAllStandardError()));
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

std::optional<Window> waitForWindow(const QString &title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QStringList ids = windowIds(title);
        if (!ids.isEmpty()) {
            // Only the first match is examined; if several windows share the title, the others are
            // ignored.
            if (std::optional<Window> window = describe(ids.first())) {
                // Framed: the manager has placed it.
                if (!window->frame.isNull()) {
                    return window;
                }
            }
        }
        QThread::msleep(kPollMs);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool waitUntilGone(const QString &title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Returns true at once when no such window is shown.
    while (!windowIds(title).isEmpty()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

int windowsTitled(const QString &title) {
    return static_cast<int>(windowIds(title).size());
}

// Without --sync: a move to where the pointer already is would wait for a motion that
// never comes.
void click(const Window &window, QPoint at) {
    // Points are relative to `inner`, so (0,0) is the window's own top-left corner, not its
    // frame's.
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(window.inner.x() + at.x()),
          QString::number(window.inner.y() + at.y()), QStringLiteral("sleep"),
          QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
}

void keys(const Window &window, const QStringList &names) {
    // --sync makes xdotool wait until the window is active, so the keys reach it and not the
    // window that had the focus before.
    tool(QStringLiteral("xdotool"),
         QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id,
                     QStringLiteral("key")} +
             names);
}

void altF4(const Window &window) {
    // The 0.3 s pause keeps Alt down until the manager has seen F4.
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id,
          QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("key"),
          QStringLiteral("F4"), QStringLiteral("sleep"), QStringLiteral("0.3"),
          QStringLiteral("keyup"), QStringLiteral("alt")});
}

void clickCloseBox(const Window &window) {
    // Example: outer right edge 700 and frame top 24 put the click at x 691, 12 pixels below the
    // frame's top.
    const QRect outer = window.outer();
    // openbox's title bar ends in the close box: the middle of its last 20 pixels.
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(outer.right() - 9),
          QString::number(outer.top() + window.frame.top() / 2), QStringLiteral("sleep"),
          QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
}

App::App(const QString &display, QStringList args, const QProcessEnvironment &extra) {
    // Entries in `extra` are inserted afterwards, so they override the defaults built here.
    QProcessEnvironment environment = App::environment(display, runtime_.path(), home_.path());
    for (const QString &key : extra.keys()) {
        environment.insert(key, extra.value(key));
    }
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(KAVRELAPP_PATH), args);
    process_.waitForStarted(5000);
}

App::~App() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int App::waitForEnd(int timeoutMs) {
    // A timeout and a crash both give -1, so callers cannot tell them apart.
    if (!process_.waitForFinished(timeoutMs)) {
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QProcessEnvironment App::environment(const QString &display, const QString &runtime,
                                     const QString &home) {
    // Starts from this process's environment, which already holds the DISPLAY that start()
    // exported; the explicit value below takes precedence.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    // Forces the X11 platform even if the test's environment names another.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), home);
    // The user's configuration is under the home folder, as it is for most users.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    return environment;
}

}  // namespace kavrel::desktop

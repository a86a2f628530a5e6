// A desktop to test in: a virtual X server (Xvfb) with a light window manager (openbox),
// the real kavrelapp started as a process in it, real input through xdotool, and what the
// X server says of the windows read back with xwininfo and xprop.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace kavrel::desktop {

// Runs a command of the desktop's tools to its end; its standard output.
struct ToolRun {
    int status;
    QByteArray out;
    QByteArray err;
};
ToolRun tool(const QString &program, const QStringList &args, int timeoutMs = 20000);

// The X server and the window manager, started once for all tests.
class DesktopSession {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    ~DesktopSession();
    // Starts both; false (with the reason) when either cannot run.
    bool start(QString &why);
    QString display() const { return display_; }

private:
    QString display_;
    QProcess server_;
    QProcess manager_;
};

// One window as the X server has it.
struct Window {
    QString id;
    QRect inner;     // the window's own area, in screen coordinates
    QMargins frame;  // what the window manager put round it
    QRect outer() const { return inner.marginsAdded(frame); }
};

// The window whose title is exactly this, once it is shown; none after the time is up.
std::optional<Window> waitForWindow(const QString &title, int timeoutMs = 15000);
// True once no window of that title is shown any more.
bool waitUntilGone(const QString &title, int timeoutMs = 10000);
// How many shown windows have this title now.
int windowsTitled(const QString &title);

// A left click at a point of the window's own area.
void click(const Window &window, QPoint at);
// The window made active, then the keys (xdotool key names, e.g. "Escape").
void keys(const Window &window, const QStringList &names);
// Alt held down while F4 is pressed and released, as a user does it.
void altF4(const Window &window);
// A left click on the close box at the right end of the title bar.
void clickCloseBox(const Window &window);

// kavrelapp in the session, with a home and runtime folder of its own.
class App {
public:
    explicit App(const QString &display, QStringList args = {},
                 const QProcessEnvironment &extra = QProcessEnvironment());
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    QProcess &process() { return process_; }
    QString runtimeFolder() const { return runtime_.path(); }
    QString homeFolder() const { return home_.path(); }
    // Waits for the process to end; its exit status, or -1 when it did not end normally.
    int waitForEnd(int timeoutMs = 10000);

    static QProcessEnvironment environment(const QString &display, const QString &runtime,
                                           const QString &home);

private:
    QTemporaryDir runtime_;
    QTemporaryDir home_;
    QProcess process_;
};

}  // namespace kavrel::desktop

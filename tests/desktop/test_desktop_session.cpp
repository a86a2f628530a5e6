// kavrelapp on a real desktop: Xvfb with openbox, the real process, real X input. What a
// window manager or the X server decides (close requests, frames, grabs, the selection)
// is only seen here; the offscreen tests cover the rest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "DesktopSession.h"
#include "InstanceHeld.h"

using namespace kavrel::desktop;

namespace {

DesktopSession *session = nullptr;

// Middles of controls in their windows' own areas, from the definition tables (twips / 15).
constexpr QPoint kMainEncode{222, 144};
constexpr QPoint kMainDecode{420, 144};
constexpr QPoint kMainDefinition{222, 186};
constexpr QPoint kMainAbout{420, 186};
constexpr QPoint kMainExit{420, 228};
constexpr QPoint kBrowse{474, 26};
constexpr QPoint kUrlPaste{474, 56};
constexpr QPoint kTextBox{248, 125};
constexpr QPoint kConvert{110, 224};
constexpr QPoint kView{362, 224};
constexpr QPoint kCopy{224, 224};
// The Text box's first line of text, and places on it: its first word, and past its end.
constexpr int kTextLine = 86;
constexpr int kFirstWordX = 72;
constexpr int kAfterTextX = 200;
constexpr QPoint kTextPaste{474, 125};
constexpr QPoint kUrlOption{45, 57};
constexpr QPoint kTextOption{45, 87};
constexpr QRect kStatusLine{63, 177, 370, 16};
constexpr QPoint kHexOption{88, 224};  // the viewer's "Hex"
constexpr QRect kHexView{6, 6, 508, 192};
constexpr QPoint kFirstPageWord{40, 20};  // "Base64" at the start of the definition page

const QString kMain = QStringLiteral("Kavrel");
const QString kEncode = QStringLiteral("Encode (Normal to Base64)");
const QString kDecode = QStringLiteral("Decode (Base64 to Normal)");
const QString kViewer = QStringLiteral("Result Viewer");

// Centres agree to a pixel: halves round either way.
void expectCentredOn(const QRect &inner, const QRect &outer, const char *what) {
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                     .arg(inner.x())
                     .arg(inner.y())
                     .arg(inner.width())
                     .arg(inner.height())
                     .arg(outer.x())
                     .arg(outer.y())
                     .arg(outer.width())
                     .arg(outer.height())
                     .toStdString());
    const QPoint gap =
        (outer.topLeft() - inner.topLeft()) + (outer.bottomRight() - inner.bottomRight());
    EXPECT_LE(std::abs(gap.x()), 1) << what << ": left and right margins differ by " << gap.x();
    EXPECT_LE(std::abs(gap.y()), 1) << what << ": top and bottom margins differ by " << gap.y();
}

// What the screen shows in that area, in screen coordinates.
QImage shownAt(const QRect &area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

bool flat(const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return false;
            }
        }
    }
    return true;
}

// What the area shows once the program has drawn it there: not one flat colour (an area
// not drawn yet), the same in two looks one after the other, and what `wanted` waits
// for. Null when the time is up first.
QImage steadyImage(const QRect &area, const std::function<bool(const QImage &)> &wanted = {},
                   int timeoutMs = 10000) {
    QImage last;
    QImage steady;
    const bool seen = QTest::qWaitFor(
        [&] {
            const QImage now = shownAt(area);
            if (now == last && !flat(now) && (!wanted || wanted(now))) {
                steady = now;
                return true;
            }
            last = now;
            return false;
        },
        timeoutMs);
    return seen ? steady : QImage();
}

// True once the area shows exactly that image.
bool comesToShow(const QRect &area, const QImage &image, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return shownAt(area) == image; }, timeoutMs);
}

// The X server's time of the last key or button press the program handled in that
// window (Qt keeps it in _NET_WM_USER_TIME, or on the window _NET_WM_USER_TIME_WINDOW
// names); -1 before the first.
qint64 userTime(const Window &window) {
    const auto property = [](const QString &id, const char *name) {
        const ToolRun run =
            tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QLatin1String(name)});
        return QString::fromUtf8(run.out);
    };
    QString holder = window.id;
    const QString named = property(window.id, "_NET_WM_USER_TIME_WINDOW");
    if (named.contains(QLatin1String("window id # "))) {
        holder = named.section(QStringLiteral("window id # "), 1).trimmed();
    }
    const QString time = property(holder, "_NET_WM_USER_TIME");
    bool number = false;
    const qint64 value = time.section(u'=', 1).trimmed().toLongLong(&number);
    return number ? value : -1;
}

// The pointer in the screen's corner, where no window of the program comes: a window
// that opens then has no button under it.
void moveThePointerAway() {
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
}

bool viewable(const Window &window) {
    return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window.id})
        .out.contains("IsViewable");
}

// The program has handled all the input the X server had for it, and drawn and changed
// its windows for it: a Shift press in the window, which nothing in the program acts on,
// has come back as the window's new user time. Three times: the first change may be the
// answer to a press that came before (a click's own); each later one is sent once the
// one before came back, so it goes out in a later turn of the program's event loop,
// after the drawing and window changes of the turns before. Meanwhile this process's own
// event loop runs (it may be serving the clipboard to the program).
bool programCaughtUp(const Window &window) {
    for (int round = 0; round < 3; ++round) {
        if (!viewable(window)) {
            return false;
        }
        const qint64 before = userTime(window);
        keys(window, {QStringLiteral("shift")});
        if (!QTest::qWaitFor([&] { return userTime(window) != before; }, 10000)) {
            return false;
        }
    }
    return true;
}

// The X events this process receives, counted as they come in: the program's requests
// for the clipboard's text this process holds, and property changes of one window.
class XEvents : public QAbstractNativeEventFilter {
public:
    XEvents() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~XEvents() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    XEvents(const XEvents &) = delete;
    XEvents &operator=(const XEvents &) = delete;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                ++selectionRequests;
                break;
            case XCB_PROPERTY_NOTIFY:
                if (reinterpret_cast<const xcb_property_notify_event_t *>(event)->window ==
                    watched) {
                    ++propertyChanges;
                }
                break;
            default:
                break;
        }
        return false;
    }

    int selectionRequests = 0;
    xcb_window_t watched = 0;
    int propertyChanges = 0;
};

// A small window of the test's own, out of the program's way. A change of its title goes
// through the X server to the window manager, which shows it in _NET_WM_VISIBLE_NAME,
// and back to this process.
class Witness {
public:
    bool show() {
        window_.setAttribute(Qt::WA_ShowWithoutActivating);
        window_.setGeometry(DesktopSession::kWidth - 100, DesktopSession::kHeight - 60, 80, 40);
        window_.setWindowTitle(QStringLiteral("witness 0"));
        window_.show();
        events_.watched = static_cast<xcb_window_t>(window_.winId());
        const std::optional<Window> shown = waitForWindow(window_.windowTitle());
        if (shown) {
            id_ = shown->id;
        }
        return shown.has_value();
    }

    // The window manager has handled every event the X server had for it (the keys it
    // acts on among them), and so sent on whatever it had to send the program for them.
    bool windowManagerCaughtUp() {
        const QString title = retitle();
        return QTest::qWaitFor(
            [&] {
                return tool(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), id_, QStringLiteral("_NET_WM_VISIBLE_NAME")})
                    .out.contains('"' + title.toUtf8() + '"');
            },
            10000);
    }

    // This process has handled every X event the server sent it so far: its own title
    // change has come back.
    bool thisProcessCaughtUp() {
        const int before = events_.propertyChanges;
        retitle();
        return QTest::qWaitFor([&] { return events_.propertyChanges > before; }, 10000);
    }

private:
    QString retitle() {
        const QString title = QStringLiteral("witness %1").arg(++titles_);
        window_.setWindowTitle(title);
        return title;
    }

    QWidget window_;
    XEvents events_;
    QString id_;
    int titles_ = 0;
};

class Desktop : public ::testing::Test {
protected:
    // Starts kavrelapp and waits for its main window.
    Window startMain(App &app) {
        std::optional<Window> main = waitForWindow(kMain);
        if (!main) {
            ADD_FAILURE() << "the main window never appeared; kavrelapp said: "
                          << app.process().readAllStandardError().toStdString();
            return {};
        }
        return *main;
    }
    Window open(const Window &from, QPoint button, const QString &title) {
        click(from, button);
        std::optional<Window> window = waitForWindow(title);
        if (!window) {
            ADD_FAILURE() << "the window \"" << title.toStdString() << "\" never appeared";
            return {};
        }
        return *window;
    }
};

TEST_F(Desktop, MainAndOwnedWindowsAndFileDialogsAreCentredByTheirFrames) {
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    expectCentredOn(main.outer(), QRect(0, 0, DesktopSession::kWidth, DesktopSession::kHeight),
                    "main window on the screen");
    const Window encode = open(main, kMainEncode, kEncode);
    ASSERT_FALSE(encode.id.isEmpty());
    expectCentredOn(encode.outer(), main.outer(), "Encode window on the main window");
    const Window dialog = open(encode, kBrowse, QStringLiteral("Select File to Encode..."));
    ASSERT_FALSE(dialog.id.isEmpty());
    expectCentredOn(dialog.outer(), QRect(0, 0, DesktopSession::kWidth, DesktopSession::kHeight),
                    "file dialog on the screen");
    keys(dialog, {QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntilGone(QStringLiteral("Select File to Encode...")));
}

struct CloseRow {
    const char *name;
    // Opens the window from the main window; returns it.
    std::function<Window(Desktop &, const Window &)> open;
    QString title;
};

// The window manager's Alt+F4 leaves each window open; its close box still closes it.
// Alt+F4 goes to the window manager, which sends the program a close request: once the
// manager and then the program have handled what came after the keys, the request has
// been handled.
TEST_F(Desktop, AltF4LeavesEveryWindowOpenTheCloseBoxClosesIt) {
    Witness witness;
    ASSERT_TRUE(witness.show());
    const auto closeRequestHandled = [&witness](const Window &window) {
        return witness.windowManagerCaughtUp() && programCaughtUp(window);
    };
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const QPoint buttons[] = {kMainEncode, kMainDecode, kMainDefinition, kMainAbout};
    const QString titles[] = {kEncode, kDecode, QStringLiteral("Base64 Definition"),
                              QStringLiteral("About...")};
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        click(main, buttons[i]);
        const std::optional<Window> window = waitForWindow(titles[i]);
        ASSERT_TRUE(window) << titles[i].toStdString() << " never appeared";
        altF4(*window);
        const bool handled = closeRequestHandled(*window);
        EXPECT_EQ(windowsTitled(titles[i]), 1) << "Alt+F4 closed " << titles[i].toStdString();
        ASSERT_TRUE(handled) << titles[i].toStdString() << " never took the keys after Alt+F4";
        clickCloseBox(*window);
        EXPECT_TRUE(waitUntilGone(titles[i])) << "the close box left " << titles[i].toStdString();
    }
    // The viewer, over an Encode window with a result to show.
    click(main, kMainEncode);
    const std::optional<Window> encode = waitForWindow(kEncode);
    ASSERT_TRUE(encode);
    click(*encode, kTextBox);
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                     QStringLiteral("20"), QStringLiteral("some text")});
    click(*encode, kConvert);
    click(*encode, kView);
    const std::optional<Window> viewer = waitForWindow(QStringLiteral("Result Viewer"));
    ASSERT_TRUE(viewer) << "the viewer never appeared";
    altF4(*viewer);
    const bool viewerHandled = closeRequestHandled(*viewer);
    EXPECT_EQ(windowsTitled(QStringLiteral("Result Viewer")), 1) << "Alt+F4 closed the viewer";
    ASSERT_TRUE(viewerHandled) << "the viewer never took the keys after Alt+F4";
    clickCloseBox(*viewer);
    EXPECT_TRUE(waitUntilGone(QStringLiteral("Result Viewer")));
    clickCloseBox(*encode);
    EXPECT_TRUE(waitUntilGone(kEncode));
    // And the main window: Alt+F4 does not end the program, its close box does.
    altF4(main);
    const bool mainHandled = closeRequestHandled(main);
    EXPECT_EQ(app.process().state(), QProcess::Running) << "Alt+F4 ended the program";
    EXPECT_EQ(windowsTitled(kMain), 1) << "Alt+F4 closed the main window";
    ASSERT_TRUE(mainHandled) << "the main window never took the keys after Alt+F4";
    clickCloseBox(main);
    EXPECT_EQ(app.waitForEnd(), 0);
}

// A window of the test's own that counts the clicks it gets: another program on the
// same desktop.
class ClickCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// A Paste of megabytes runs for a while: meanwhile the rest of the desktop keeps its mouse.
TEST_F(Desktop, AButtonHoldsNoPointerGrabWhileItsClickRuns) {
    ClickCounter other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.setGeometry(20, 40, 120, 80);
    other.setAttribute(Qt::WA_ShowWithoutActivating);
    other.show();
    const std::optional<Window> otherWindow = waitForWindow(QStringLiteral("another program"));
    ASSERT_TRUE(otherWindow);

    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window encode = open(main, kMainEncode, kEncode);
    ASSERT_FALSE(encode.id.isEmpty());
    ASSERT_FALSE(encode.outer().intersects(otherWindow->outer()));
    QGuiApplication::clipboard()->setText(QStringLiteral("http://example.org/") +
                                          QString(32 << 20, u'a'));
    // Over the button, then a click: the paste runs while this process serves the text.
    XEvents events;
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(encode.inner.x() + kUrlPaste.x()),
          QString::number(encode.inner.y() + kUrlPaste.y()), QStringLiteral("sleep"),
          QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&events] { return events.selectionRequests > 0; }, 10000))
        << "the program never asked for the clipboard's text";
    // Meanwhile the user clicks into another program.
    QProcess user;
    user.start(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(otherWindow->inner.center().x()),
                QString::number(otherWindow->inner.center().y()), QStringLiteral("click"),
                QStringLiteral("1")});
    QElapsedTimer clock;
    clock.start();
    // The clipboard is served meanwhile.
    static_cast<void>(QTest::qWaitFor([&other] { return other.presses > 0; }, 3000));
    user.waitForFinished();
    EXPECT_EQ(other.presses, 1) << "the other program never got its click";
    EXPECT_LT(clock.elapsed(), 1000) << "the other program got its click only after the paste";
}

// Encodes the Encode window's text and copies the result; true once the clipboard holds
// `encoded` (what it holds instead goes to the failure message).
::testing::AssertionResult encodesTo(const Window &encode, const QString &encoded) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("not yet copied"));
    click(encode, kConvert);
    click(encode, kCopy);
    if (QTest::qWaitFor([&] { return clipboard->text() == encoded; }, 10000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the clipboard holds " << clipboard->text().left(80).toStdString();
}

// A middle-click in the Text box pastes the selection (PRIMARY) where it is released, into
// the text Encode converts; with nothing selected anywhere it does nothing (it once
// crashed the program there).
TEST_F(Desktop, AMiddleClickPastesTheSelectionIntoTheTextEncodeConverts) {
    struct Row {
        const char *name;
        QString selection;  // what this process offers as PRIMARY; none when empty
        bool undo;          // Ctrl+Z after the paste
        QString encoded;
    };
    const Row rows[] = {
        {"nothing selected anywhere", QString(), false, QStringLiteral("YWJjZA==")},  // abcd
        {"a selection of another program", QStringLiteral("XY"), false,
         QStringLiteral("YWJjZFhZ")},  // abcdXY
        // Too long a line for the box, which then shows its preview: undo brings back
        // what was typed before it.
        {"a long line, then undo", QString(20'000, u'Q'), true, QStringLiteral("YWJjZA==")},
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        App app(session->display());
        const Window main = startMain(app);
        ASSERT_FALSE(main.id.isEmpty());
        const Window encode = open(main, kMainEncode, kEncode);
        ASSERT_FALSE(encode.id.isEmpty());
        click(encode, kTextBox);
        tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("abcd")});
        if (row.selection.isEmpty()) {
            clipboard->clear(QClipboard::Selection);
        } else {
            clipboard->setText(row.selection, QClipboard::Selection);
            ASSERT_TRUE(clipboard->ownsSelection());
        }
        ASSERT_TRUE(programCaughtUp(encode));
        XEvents events;
        // Below the one line of text: the paste goes at its end.
        tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(encode.inner.x() + kTextBox.x()),
              QString::number(encode.inner.y() + kTextBox.y()), QStringLiteral("sleep"),
              QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("2")});
        if (!row.selection.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&events] { return events.selectionRequests > 0; }, 10000))
                << "the program never asked for the selection";
        }
        ASSERT_TRUE(programCaughtUp(encode)) << "the program is gone";
        if (row.undo) {
            keys(encode, {QStringLiteral("ctrl+z")});
            ASSERT_TRUE(programCaughtUp(encode));
        }
        EXPECT_TRUE(encodesTo(encode, row.encoded));
    }
}

// Ctrl+Y redoes as Ctrl+Shift+Z does, also where the desktop's own keys know only one of
// them (an X11 session without a desktop environment knows Ctrl+Shift+Z).
TEST_F(Desktop, BothRedoKeysRedoInTheTextBox) {
    for (const QString &redo : {QStringLiteral("ctrl+y"), QStringLiteral("ctrl+shift+z")}) {
        SCOPED_TRACE(redo.toStdString());
        App app(session->display());
        const Window main = startMain(app);
        ASSERT_FALSE(main.id.isEmpty());
        const Window encode = open(main, kMainEncode, kEncode);
        ASSERT_FALSE(encode.id.isEmpty());
        click(encode, kTextBox);
        tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("abcd")});
        keys(encode, {QStringLiteral("ctrl+z"), redo});
        ASSERT_TRUE(programCaughtUp(encode));
        EXPECT_TRUE(encodesTo(encode, QStringLiteral("YWJjZA==")));
    }
}

// A word selected in the Text box and dragged further along moves there, as in any text
// box, and Encode converts the text as it now stands.
TEST_F(Desktop, AWordDraggedWithinTheTextBoxMoves) {
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window encode = open(main, kMainEncode, kEncode);
    ASSERT_FALSE(encode.id.isEmpty());
    click(encode, kTextBox);
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("abcd efgh")});
    ASSERT_TRUE(programCaughtUp(encode));
    const auto at = [&encode](int x) {
        return QStringList{QStringLiteral("mousemove"), QString::number(encode.inner.x() + x),
                           QString::number(encode.inner.y() + kTextLine)};
    };
    // The first word selected with the keys (a double-click's two clicks may come apart on
    // a busy machine); then it is dragged past the second.
    keys(encode,
         {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right"),
          QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
    ASSERT_TRUE(programCaughtUp(encode));
    QStringList drag =
        at(kFirstWordX) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int x = kFirstWordX + 10; x <= kAfterTextX; x += 10) {
        drag += QStringList{QStringLiteral("sleep"), QStringLiteral("0.05")} + at(x);
    }
    drag += QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
                        QStringLiteral("1")};
    tool(QStringLiteral("xdotool"), drag);
    ASSERT_TRUE(programCaughtUp(encode));
    EXPECT_TRUE(encodesTo(encode, QStringLiteral("IGVmZ2hhYmNk")));  // " efghabcd"
}

// The button under the mouse keeps its hover look, bold caption included, while the focus
// walks through the buttons and redraws them.
TEST_F(Desktop, AHoveredButtonKeepsItsLookWhenTheFocusRedrawsIt) {
    moveThePointerAway();
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const QRect encode(main.inner.topLeft() + QPoint(129, 129), QSize(186, 30));
    // The face and caption inside the dotted focus mark, which the focus adds once the
    // keyboard is used.
    const auto face = [&encode](const QImage &screen, const QRect &area) {
        return screen.copy(encode.translated(-area.topLeft()).adjusted(8, 8, -8, -8));
    };
    const QImage plain = steadyImage(encode);
    ASSERT_FALSE(plain.isNull()) << "the button was never drawn";
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(encode.center().x()),
          QString::number(encode.center().y())});
    const QImage hoveredButton = steadyImage(
        encode, [&](const QImage &now) { return face(now, encode) != face(plain, encode); });
    ASSERT_FALSE(hoveredButton.isNull()) << "the button never took its hover look";
    const QImage hovered = face(hoveredButton, encode);
    // Each Tab moves the focus mark from one button to another: once the window shows it
    // moved, the buttons are redrawn.
    QImage before = steadyImage(main.inner);
    for (int step = 0; step < 7; ++step) {
        keys(main, {QStringLiteral("Tab")});
        const QImage after =
            steadyImage(main.inner, [&before](const QImage &now) { return now != before; });
        ASSERT_FALSE(after.isNull()) << "the focus mark did not move at Tab " << step + 1;
        EXPECT_EQ(face(after, main.inner), hovered) << "after " << step + 1 << " Tab presses";
        before = after;
    }
}

// The program keeps no settings: a file dialog opened and cancelled leaves nothing under
// the user's home folder (Qt's own dialog would keep its history in QtProject.conf).
TEST_F(Desktop, NothingIsWrittenUnderTheHomeFolder) {
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window encode = open(main, kMainEncode, kEncode);
    ASSERT_FALSE(encode.id.isEmpty());
    const Window dialog = open(encode, kBrowse, QStringLiteral("Select File to Encode..."));
    ASSERT_FALSE(dialog.id.isEmpty());
    keys(dialog, {QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Select File to Encode...")));
    keys(encode, {QStringLiteral("alt+F4")});
    click(encode, QPoint(474, 224));  // Close
    ASSERT_TRUE(waitUntilGone(kEncode));
    keys(main, {QStringLiteral("Escape")});
    EXPECT_EQ(app.waitForEnd(), 0);
    QStringList written;
    QDirIterator walk(app.homeFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        written << walk.next();
    }
    EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
}

// A window used with the mouse shows no focus mark; from the first Tab the button with the
// focus shows its dotted mark, as the platform shows focus rectangles.
TEST_F(Desktop, TheFocusMarkShowsOnceTheKeyboardIsUsed) {
    // Out of the way, so that no hover look gets between.
    moveThePointerAway();
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const QRect encode(main.inner.topLeft() + kMainEncode - QPoint(93, 15), QSize(186, 30));
    const QImage untouched = steadyImage(encode);
    ASSERT_FALSE(untouched.isNull()) << "the button was never drawn";
    keys(main, {QStringLiteral("Tab"), QStringLiteral("shift+Tab")});
    const QImage marked =
        steadyImage(encode, [&untouched](const QImage &now) { return now != untouched; });
    ASSERT_FALSE(marked.isNull()) << "no mark after Tab";
    int dots = 0;
    for (int x = 0; x < marked.width(); ++x) {
        dots += marked.pixel(x, marked.height() / 2) != untouched.pixel(x, marked.height() / 2);
    }
    EXPECT_GE(dots, 1);
    EXPECT_LE(dots, 2) << "only the mark's sides change on the middle row";
}

// The X windows a window's controls have of their own: none, so that they paint with it.
int nativeChildren(const Window &window) {
    const ToolRun run = tool(QStringLiteral("xwininfo"),
                             {QStringLiteral("-id"), window.id, QStringLiteral("-children")});
    const QRegularExpression count(QStringLiteral("(\\d+) children?:"));
    const QRegularExpressionMatch match = count.match(QString::fromUtf8(run.out));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// After the viewer, the status line on the screen still shows each new status: its pixels
// match those it showed for the same status before, and the window's controls have no X
// windows of their own, in the Encode and the Decode window alike.
TEST_F(Desktop, TheStatusLineShowsEachStatusAfterTheViewer) {
    struct Case {
        QPoint mainButton;
        QString title;
        QString typed;
    };
    const Case cases[] = {{kMainEncode, kEncode, QStringLiteral("abcd")},
                          {kMainDecode, kDecode, QStringLiteral("QUJDRA==")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        App app(session->display());
        const Window main = startMain(app);
        ASSERT_FALSE(main.id.isEmpty());
        const Window window = open(main, c.mainButton, c.title);
        ASSERT_FALSE(window.id.isEmpty());
        const QRect status = kStatusLine.translated(window.inner.topLeft());
        const QImage waiting = steadyImage(status);
        ASSERT_FALSE(waiting.isNull()) << "the status line was never drawn";
        click(window, kTextBox);
        tool(QStringLiteral("xdotool"), {QStringLiteral("type"), c.typed});
        click(window, kConvert);
        const QImage converted =
            steadyImage(status, [&waiting](const QImage &now) { return now != waiting; });
        ASSERT_FALSE(converted.isNull()) << "the conversion's status never showed";

        const Window viewer = open(window, kView, kViewer);
        ASSERT_FALSE(viewer.id.isEmpty());
        keys(viewer, {QStringLiteral("Escape")});
        ASSERT_TRUE(waitUntilGone(kViewer));
        EXPECT_TRUE(comesToShow(status, converted)) << "after the viewer";
        EXPECT_EQ(nativeChildren(window), 0);
        EXPECT_EQ(nativeChildren(main), 0);

        click(window, kUrlOption);
        EXPECT_TRUE(comesToShow(status, waiting)) << "choosing another source";
        click(window, kTextOption);
        ASSERT_TRUE(programCaughtUp(window));
        EXPECT_EQ(shownAt(status), waiting) << "choosing the text";
        click(window, kConvert);
        EXPECT_TRUE(comesToShow(status, converted)) << "converting again";
        click(window, kUrlOption);
        EXPECT_TRUE(comesToShow(status, waiting)) << "choosing another source again";
    }
}

// The hex view, chosen with the mouse, shows its scroll bar at once: it is there beside the
// rows, and the right edge of the view looks the same before and after a click into it.
TEST_F(Desktop, TheHexViewShowsItsScrollBarAtOnce) {
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window decode = open(main, kMainDecode, kDecode);
    ASSERT_FALSE(decode.id.isEmpty());
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(QByteArray(256 * 1024, '\x01').toBase64()));
    click(decode, kTextPaste);
    // The paste takes the text from this process, which serves it meanwhile.
    ASSERT_TRUE(programCaughtUp(decode)) << "the paste never ended";
    click(decode, kConvert);
    ASSERT_TRUE(programCaughtUp(decode));
    const Window viewer = open(decode, kView, kViewer);
    ASSERT_FALSE(viewer.id.isEmpty());
    click(viewer, kHexOption);
    ASSERT_TRUE(programCaughtUp(viewer));
    const QRect edge(viewer.inner.topLeft() + QPoint(kHexView.right() - 20, kHexView.top()),
                     QSize(20, kHexView.height()));
    const auto shown = [&edge] { return shownAt(edge); };
    const QImage chosen = shown();
    // The bar's dark edge runs down the strip.
    int darkColumn = 0;
    for (int x = 0; x < chosen.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < chosen.height(); ++y) {
            dark += chosen.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
        darkColumn = std::max(darkColumn, dark);
    }
    EXPECT_GT(darkColumn, chosen.height() / 2) << "no scroll bar beside the rows";
    click(viewer, kHexView.center());
    ASSERT_TRUE(programCaughtUp(viewer));
    EXPECT_EQ(shown(), chosen) << "the scroll bar came only with the click";
}

TEST_F(Desktop, AnythingButASwitchShowsTheMainWindow) {
    for (const QStringList &args : {QStringList{}, QStringList{"-fadd", "-frem"},
                                    QStringList{"/fadd"}, QStringList{"-faddx"}}) {
        App app(session->display(), args);
        EXPECT_TRUE(waitForWindow(kMain)) << "no main window for: " << args.join(' ').toStdString();
        app.process().kill();
        app.waitForEnd();
        ASSERT_TRUE(waitUntilGone(kMain));
    }
}

TEST_F(Desktop, OneCopyAtATimeAndAKilledOneIsTakenOver) {
    App first(session->display());
    const Window main = startMain(first);
    ASSERT_FALSE(main.id.isEmpty());
    QProcess second;
    second.setProcessEnvironment(
        App::environment(session->display(), first.runtimeFolder(), QDir::tempPath()));
    second.start(QStringLiteral(KAVRELAPP_PATH), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(windowsTitled(kMain), 1);

    first.process().kill();
    first.waitForEnd();
    ASSERT_TRUE(waitUntilGone(kMain));
    QProcess third;
    third.setProcessEnvironment(
        App::environment(session->display(), first.runtimeFolder(), QDir::tempPath()));
    third.start(QStringLiteral(KAVRELAPP_PATH), {});
    EXPECT_TRUE(waitForWindow(kMain)) << "the lock of the killed copy was not taken over";
    third.kill();
    third.waitForFinished();
}

TEST_F(Desktop, EscapeAndExitEndWithStatusZeroAndGiveTheLockBack) {
    struct Row {
        const char *name;
        std::function<void(const Window &)> end;
    };
    const Row rows[] = {
        {"Escape", [](const Window &main) { keys(main, {QStringLiteral("Escape")}); }},
        {"Exit", [](const Window &main) { click(main, kMainExit); }},
    };
    for (const Row &row : rows) {
        App app(session->display());
        const Window main = startMain(app);
        ASSERT_FALSE(main.id.isEmpty()) << row.name;
        EXPECT_TRUE(kavrel::test::instanceHeld(app.runtimeFolder())) << row.name;
        row.end(main);
        EXPECT_EQ(app.waitForEnd(), 0) << row.name;
        EXPECT_FALSE(kavrel::test::instanceHeld(app.runtimeFolder())) << row.name;
        ASSERT_TRUE(waitUntilGone(kMain));
    }
}

TEST(NoDisplay, EndsWithStatusOneAndOneLine) {
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(KAVRELAPP_PATH), {});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "no crash, no core dump";
    EXPECT_EQ(app.exitCode(), 1);
    const QByteArray said = app.readAllStandardError();
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("no display")) << said.toStdString();
    // A switch run needs no display and stays silent.
    app.start(QStringLiteral(KAVRELAPP_PATH), {QStringLiteral("-fadd")});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 1) << "no firewall here: nothing added, and it says so";
    EXPECT_TRUE(app.readAllStandardError().isEmpty());
}

// Without a runtime folder the lock goes to a shared temporary folder: one that another
// user made first is not used, so that user cannot turn single instance off.
TEST_F(Desktop, ASharedLockFolderOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a folder for another user needs root";
    }
    const QTemporaryDir temp;
    const QTemporaryDir home;
    const QString taken = temp.filePath(QStringLiteral("kavrel-%1").arg(::geteuid()));
    ASSERT_EQ(::mkdir(QFile::encodeName(taken).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 12345, 12345), 0);
    QProcessEnvironment environment = App::environment(session->display(), QString(), home.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(KAVRELAPP_PATH), {});
    ASSERT_TRUE(waitForWindow(kMain));
    EXPECT_TRUE(QDir(taken).isEmpty()) << "the lock went into the other user's folder";
    const QString own = home.filePath(QStringLiteral(".cache/kavrel"));
    EXPECT_TRUE(kavrel::test::instanceHeld(own));
    EXPECT_EQ(QFile::permissions(own) & 0x0077, QFile::Permissions());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KAVRELAPP_PATH), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(windowsTitled(kMain), 1) << "single instance held";
    first.kill();
    first.waitForFinished();
    waitUntilGone(kMain);
}

// A double click on the definition page selects nothing: the X selection stays as it was.
TEST_F(Desktop, ADoubleClickOnTheDefinitionPageSelectsNothing) {
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const Window page = open(main, kMainDefinition, QStringLiteral("Base64 Definition"));
    ASSERT_FALSE(page.id.isEmpty());
    Witness witness;
    ASSERT_TRUE(witness.show());
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("sentinel"), QClipboard::Selection);
    ASSERT_TRUE(clipboard->ownsSelection());
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(page.inner.x() + kFirstPageWord.x()),
          QString::number(page.inner.y() + kFirstPageWord.y()), QStringLiteral("click"),
          QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
          QStringLiteral("80"), QStringLiteral("1")});
    // A selection the program took after the double click would have reached this process
    // as the loss of its own before the events that follow.
    ASSERT_TRUE(programCaughtUp(page));
    ASSERT_TRUE(witness.thisProcessCaughtUp());
    EXPECT_TRUE(clipboard->ownsSelection());
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("sentinel"));
    clickCloseBox(page);
    EXPECT_TRUE(waitUntilGone(QStringLiteral("Base64 Definition")));
}

// Docks match the window to the launcher and its icon by the window's class.
TEST_F(Desktop, TheDesktopEntryIsValidAndNamesTheWindowsClass) {
    const QString entry = QStringLiteral(KAVREL_DESKTOP_ENTRY);
    const ToolRun validation = tool(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validation.status, 0) << validation.out.toStdString() << validation.err.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    App app(session->display());
    const Window main = startMain(app);
    ASSERT_FALSE(main.id.isEmpty());
    const ToolRun wmClass =
        tool(QStringLiteral("xprop"), {QStringLiteral("-id"), main.id, QStringLiteral("WM_CLASS")});
    // WM_CLASS(STRING) = "kavrelapp", "kavrelapp"
    const QByteArray windowClass = wmClass.out.split('"').value(3);
    ASSERT_FALSE(windowClass.isEmpty()) << wmClass.out.toStdString();
    EXPECT_TRUE(text.contains("\nStartupWMClass=" + windowClass + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=kavrel\n"));
}

}  // namespace

int main(int argc, char **argv) {
    DesktopSession desktop;
    QString why;
    if (!desktop.start(why)) {
        std::fprintf(stderr, "no desktop to test in: %s\n", qPrintable(why));
        return 1;
    }
    session = &desktop;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

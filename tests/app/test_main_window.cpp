// frmMAIN as a user meets it: its controls, the machine description, and every way of
// closing it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "OpenRecorder.h"
#include "ProductInfo.h"
#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "SysInfoSource.h"
#include "XPCmdButton.h"
#include "clsSYSINF.h"
#include "forms/Controls.h"
#include "frmMAIN.h"

using kavrel::forms::control;
using kavrel::sysinfo::QueryRow;
using kavrel::sysinfo::QueryRows;

namespace {

// Answers the four queries with fixed rows.
class CannedSource : public kavrel::sysinfo::SysInfoSource {
public:
    // Holds the rows for the four queries in the order operating system, processor, memory, video;
    // each query() returns a copy of its set.
    explicit CannedSource(QueryRows os, QueryRows cpu, QueryRows memory, QueryRows video)
        : os_(std::move(os)),
          cpu_(std::move(cpu)),
          memory_(std::move(memory)),
          video_(std::move(video)) {}
    // Connecting always succeeds and disconnect does nothing, so clsSYSINF goes straight on to the
    // queries.
    bool connect() override { return true; }
    // Picks the rows by comparing the query text with the four query constants; any other text
    // gets nullopt, not an empty row set.
    std::optional<QueryRows> query(std::string_view wql) override {
        if (wql == kavrel::sysinfo::kOsQuery)
            return os_;
        if (wql == kavrel::sysinfo::kProcessorQuery)
            return cpu_;
        if (wql == kavrel::sysinfo::kMemoryQuery)
            return memory_;
        if (wql == kavrel::sysinfo::kVideoQuery)
            return video_;
        return std::nullopt;
    }
    void disconnect() override {}

private:
    QueryRows os_, cpu_, memory_, video_;
};

// Builds clsSYSINF over canned rows: the caption has blanks around it, there is no service pack,
// the processor name carries (R), (TM) and "CPU @", and memory is 8589934592 bytes. Only the
// adapter name can be changed, for the long-name test.
std::unique_ptr<clsSYSINF> cannedInfo(const char *gpu = "Acme(R) Graphics 500") {
    return std::make_unique<clsSYSINF>(std::make_unique<CannedSource>(
        QueryRows{{{"Caption", " Acme OS 11 "}, {"CSDVersion", std::nullopt}}},
        QueryRows{{{"Name", "Acme(R) Fast(TM) X1 CPU @ 2.00GHz"}}},
        QueryRows{{{"TotalPhysicalMemory", "8589934592"}}}, QueryRows{{{"Name", gpu}}}));
}

// Records the end of the process instead of ending it.
class EndRecorder {
public:
    // Installs a counting ender in place of the current one and keeps the one it replaced; as the
    // fixture's first member it is built before the window and outlives it.
    EndRecorder() {
        previous_ = kavrel::setProcessEnder([this] { ++ends; });
    }
    // Puts the replaced ender back, so no later test calls a lambda that captures this destroyed
    // recorder.
    ~EndRecorder() { kavrel::setProcessEnder(previous_); }
    int ends = 0;

private:
    kavrel::ProcessEnder previous_;
};

class MainWindow : public ::testing::Test {
protected:
    // Every test gets a new window over the canned machine, waited on until it is the active
    // window, so clicks and keys reach it.
    void SetUp() override {
        window = std::make_unique<frmMAIN>(cannedInfo());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QLabel *info() const { return kavrel::forms::control<QLabel>(window.get(), "lblInfo"); }

    EndRecorder end;
    std::unique_ptr<frmMAIN> window;
};

TEST_F(MainWindow, ControlsStandWhereTheDefinitionPutsThem) {
    EXPECT_EQ(window->windowTitle(), "Kavrel");
    EXPECT_EQ(window->size(), QSize(521, 251));
    // Equal minimum and maximum sizes are what keep the window at 521 by 251.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    struct Row {
        const char *name;
        const char *caption;
        QRect geometry;
    };
    // Six buttons of 186 by 30 stand in two columns at x 129 and 327, in rows 42 apart at y 129,
    // 171 and 213; all share one type, scheme, colours, hover behaviour and Tahoma 8.25 font.
    for (const Row &row : {Row{"cmdEncode", "Encode (Normal to Base64)", {129, 129, 186, 30}},
                           Row{"cmdDecode", "Decode (Base64 to Normal)", {327, 129, 186, 30}},
                           Row{"cmdHelp", "Base64 Definition", {129, 171, 186, 30}},
                           Row{"cmdAbout", "About", {327, 171, 186, 30}},
                           Row{"cmdUpdate", "Check for Updates", {129, 213, 186, 30}},
                           Row{"cmdExit", "Exit", {327, 213, 186, 30}}}) {
        XPCmdButton *b = window->button(row.name);
        EXPECT_EQ(b->caption(), row.caption);
        EXPECT_EQ(b->geometry(), row.geometry) << row.name;
        EXPECT_EQ(b->buttonType(), 7);
        EXPECT_EQ(b->colorScheme(), 2);
        EXPECT_EQ(b->backColor(), 0x0085CAFFu);
        EXPECT_EQ(b->foreColor(), 0x00424242u);
        EXPECT_TRUE(b->hover());
        EXPECT_TRUE(b->hoverFontBold());
        EXPECT_FALSE(b->hoverResize());
        EXPECT_FALSE(b->showFocusRect());
        EXPECT_EQ(b->buttonFont().family(), "Tahoma");
        EXPECT_DOUBLE_EQ(b->buttonFont().pointSizeF(), 8.25);
    }
    // The description label sits at (9, 42) and never wraps, so each part of the description stays
    // on one line.
    EXPECT_EQ(info()->pos(), QPoint(9, 42));
    EXPECT_FALSE(info()->wordWrap());
}

// Assistive technology meets the main window as a frame, as it meets the others as
// dialogs, not as a mere client area.
TEST_F(MainWindow, IsAFrameToAssistiveTechnology) {
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(frame, nullptr);
    // The Window role, with the title as its name, is what marks a frame rather than a client
    // area.
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Kavrel");
}

TEST_F(MainWindow, DescriptionComesFromTheGatheredFields) {
    // Traced from the canned rows: " Acme OS 11 " loses its blanks, the missing service pack
    // leaves two spaces before the bitness, the processor name loses (R), (TM) and "CPU @", and
    // 8589934592 / 1048576 gives 8192 MB; lines are joined with CR LF.
    EXPECT_EQ(info()->text(),
              "Acme OS 11  64-bit\r\nAcme Fast X1 2.00GHz\r\nAcme Graphics 500\r\n"
              "8192 MB RAM");
    // Auto-sized to the longest line, without wrapping.
    EXPECT_GE(info()->width(), info()->fontMetrics().horizontalAdvance("Acme Fast X1 2.00GHz"));
}

// However long the adapter's name, the description stops before the "64" disc (x 400).
TEST(MainWindowDescription, ALongAdapterNameIsCutShortBeforeTheDisc) {
    // Only the adapter name is longer than the window, so the third line is the only one to cut.
    frmMAIN window(cannedInfo(
        "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT] "
        "with a name longer than any window"));
    auto *label = control<QLabel>(&window, "lblInfo");
    const QStringList lines = label->text().split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    // U+2026 is the ellipsis that ends a cut line, and the start of the name is kept.
    EXPECT_TRUE(lines[2].endsWith(QChar(0x2026))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Advanced Micro Devices")) << lines[2].toStdString();
    // A right edge of at most x 396 keeps the label clear of the disc at x 400.
    EXPECT_LE(label->geometry().right(), 396);
}

// A source that answers only once it is let go, as a slow WMI does; it says when the
// gathering thread is done with it.
struct Gate {
    // Guards open and sourceGone, which the test thread and the gathering thread share.
    std::mutex mutex;
    // Woken by letGo, so that a connect() waiting on the gathering thread checks open again.
    std::condition_variable changed;
    bool open = false;
    // Set when HeldSource is destroyed; the test polls it to learn that the gathering thread has
    // finished.
    bool sourceGone = false;
    // open is set under the lock before notifying, so a waiter cannot check it and then miss the
    // wake-up.
    void letGo() {
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};

class HeldSource : public kavrel::sysinfo::SysInfoSource {
public:
    HeldSource(std::shared_ptr<Gate> gate, std::unique_ptr<SysInfoSource> answers)
        : gate_(std::move(gate)), answers_(std::move(answers)) {}
    // Marks the source gone under the gate's lock; the gate is shared, so it outlives this source.
    ~HeldSource() override {
        const std::lock_guard<std::mutex> lock(gate_->mutex);
        gate_->sourceGone = true;
    }
    // Blocks the calling thread until letGo; a wait with a predicate also survives spurious
    // wake-ups. Then the canned source answers.
    bool connect() override {
        std::unique_lock<std::mutex> lock(gate_->mutex);
        gate_->changed.wait(lock, [this] { return gate_->open; });
        return answers_->connect();
    }
    // Queries and disconnecting go straight to the canned source; only connecting is held back.
    std::optional<QueryRows> query(std::string_view wql) override { return answers_->query(wql); }
    void disconnect() override { answers_->disconnect(); }

private:
    std::shared_ptr<Gate> gate_;
    std::unique_ptr<SysInfoSource> answers_;
};

// StartGathering runs before the window exists, so the gathering is already blocked in connect()
// when frmMAIN takes the info; memory of 1048576 bytes comes out as 1 MB.
std::unique_ptr<clsSYSINF> heldInfo(const std::shared_ptr<Gate> &gate) {
    auto info = std::make_unique<clsSYSINF>(std::make_unique<HeldSource>(
        gate, std::make_unique<CannedSource>(
                  QueryRows{{{"Caption", "Acme OS 11"}, {"CSDVersion", std::nullopt}}},
                  QueryRows{{{"Name", "Acme X1"}}}, QueryRows{{{"TotalPhysicalMemory", "1048576"}}},
                  QueryRows{{{"Name", "Acme Graphics"}}})));
    info->StartGathering();
    return info;
}

// Gathered in the background, the description does not hold the window back: it is shown
// at once and the description fills in when the gathering ends.
TEST(MainWindowStart, ShowsAtOnceAndFillsInTheDescriptionLater) {
    const auto gate = std::make_shared<Gate>();
    frmMAIN window(heldInfo(gate));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window waited for the gathering";
    auto *label = control<QLabel>(&window, "lblInfo");
    // Still empty: the window was shown while connect() was waiting.
    EXPECT_EQ(label->text(), "");
    gate->letGo();
    // Waits up to 10000 ms for the filled-in text; either bitness is accepted, and the 32-bit case
    // is checked only by its start.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return label->text() == "Acme OS 11  64-bit\r\nAcme X1\r\nAcme Graphics\r\n1 MB RAM" ||
                   label->text().startsWith("Acme OS 11  32-bit");
        },
        10000))
        << label->text().toStdString();
}

// A window closed before the gathering ends is not reached by it afterwards.
TEST(MainWindowStart, AGatheringThatEndsAfterTheWindowIsGoneIsDropped) {
    const auto gate = std::make_shared<Gate>();
    {
        // The window is destroyed at the end of this block, while the gathering still waits in
        // connect().
        frmMAIN window(heldInfo(gate));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Releasing only now makes the gathering end after the window is gone.
    gate->letGo();
    // The thread lets its source go last: then whatever it posted is in the queue.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::lock_guard<std::mutex> lock(gate->mutex);
            return gate->sourceGone;
        },
        10000));
    // Delivers whatever the gathering posted; nothing is checked afterwards, so the test passes as
    // long as this delivery does not reach the destroyed window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(MachineDescription, JoinsTheFieldsAsGiven) {
    // The fields are operating system, service pack, bitness, processor, adapter and megabytes.
    // The first three are joined by single spaces, then each of the rest takes a line, with " MB
    // RAM" after the number.
    EXPECT_EQ(kavrel::machineDescription("Sys", "", "32-bit", "Cpu", "", "512"),
              "Sys  32-bit\r\nCpu\r\n\r\n512 MB RAM")
        << "no service pack gives two blanks; no adapter an empty third line";
    // With every field empty only the separators remain: two spaces, three line breaks and " MB
    // RAM".
    EXPECT_EQ(kavrel::machineDescription("", "", "", "", "", ""), "  \r\n\r\n\r\n MB RAM");
}

TEST_F(MainWindow, CheckForUpdatesOpensTheProductPageMaximised) {
    kavrel::test::OpenRecorder shell;
    // Clicks at (20, 10), inside the 186 by 30 button; exactly one opening is recorded, of the
    // product page, and nothing ends the program.
    QTest::mouseClick(window->button("cmdUpdate"), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].first, kavrel::product::productPage());
    EXPECT_EQ(shell.opened[0].second, 3);
    EXPECT_EQ(end.ends, 0);
}

TEST_F(MainWindow, Base64DefinitionOpensItsWindowModally) {
    QString opened;
    bool modal = false;
    // The window is answered from the event loop its own exec() runs, as a user would.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog != nullptr) {
            opened = dialog->windowTitle();
            // Being modal and parented to the main window is what "owned by the main window"
            // checks.
            modal = dialog->isModal() && dialog->parentWidget() == window.get();
            dialog->close();
        }
    });
    // mouseClick returns only when the dialog's exec() ends, which is why the timer armed above
    // must close it.
    QTest::mouseClick(window->button("cmdHelp"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(opened, "Base64 Definition");
    EXPECT_TRUE(modal) << "owned by the main window";
    EXPECT_EQ(end.ends, 0);
}

// Each opening is a new window: what the last one held is gone.
TEST_F(MainWindow, EncodeAndDecodeOpenModallyOverThisOneAndAfreshEachTime) {
    struct Row {
        const char *button, *window, *option, *urlBox, *textBox;
    };
    for (const Row &row : {Row{"cmdEncode", "frmENCODE", "optEncode", "txtEncUrl", "txtEncText"},
                           Row{"cmdDecode", "frmDECODE", "optDecode", "txtDecUrl", "txtDecText"}}) {
        // Two openings per button: the second must find none of the text or choices the first one
        // left behind.
        for (int opening = 0; opening < 2; ++opening) {
            QString opened, status, urlText, textText;
            bool modal = false, firstSource = false, copyEnabled = true, viewEnabled = true;
            // Fires inside the modal loop the click starts; it records the new window's state
            // first, then fills it with leftovers.
            QTimer::singleShot(0, [&] {
                QWidget *w = QApplication::activeModalWidget();
                ASSERT_NE(w, nullptr);
                opened = w->objectName();
                modal = w->isModal() && w->parentWidget() == window.get();
                auto *url = control<QLineEdit>(w, row.urlBox);
                auto *text = control<QPlainTextEdit>(w, row.textBox);
                urlText = url->text();
                textText = text->toPlainText();
                // Radio buttons are named as the option with an index in brackets; (0) is the
                // first source.
                firstSource = control<QRadioButton>(w, QString(row.option) + "(0)")->isChecked();
                copyEnabled = control<XPCmdButton>(w, "cmdCopy")->isButtonEnabled();
                viewEnabled = control<XPCmdButton>(w, "cmdView")->isButtonEnabled();
                status = control<QLabel>(w, "lblStatus")->text();
                // Leave something behind for the next opening, then close with the title bar.
                url->setText("YWJjZA==");
                text->setPlainText("YWJjZA==");
                // Choosing source (2) and putting Base64 text in both boxes gives the next opening
                // something it must not show.
                control<QRadioButton>(w, QString(row.option) + "(2)")->setChecked(true);
                // The main window's button and the conversion button share their name.
                QTest::mouseClick(control<XPCmdButton>(w, row.button), Qt::LeftButton, {},
                                  QPoint(20, 10));
                // close() stands in for the title bar's close box; it ends the modal loop so the
                // click below returns.
                w->close();
            });
            QTest::mouseClick(window->button(row.button), Qt::LeftButton, {}, QPoint(20, 10));
            EXPECT_EQ(opened, row.window);
            EXPECT_TRUE(modal) << row.window;
            EXPECT_TRUE(urlText.isEmpty() && textText.isEmpty()) << row.window << opening;
            EXPECT_TRUE(firstSource) << row.window << opening;
            EXPECT_FALSE(copyEnabled || viewEnabled) << row.window << opening;
            EXPECT_EQ(status, "Waithing for input...");
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed";
        }
    }
    EXPECT_EQ(end.ends, 0);
}

TEST_F(MainWindow, AboutOpensTheAboutWindowModallyOverThisOne) {
    QString opened;
    QWidget *owner = nullptr;
    // Answered from inside the modal loop, as a user would: look, then press Escape.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        opened = modal->objectName();
        owner = modal->parentWidget();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(window->button("cmdAbout"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(opened, "frmABOUT");
    EXPECT_EQ(owner, window.get());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed it";
    EXPECT_EQ(end.ends, 0);
}

TEST_F(MainWindow, ExitEndsTheProgram) {
    // The Exit button ends the program exactly once.
    QTest::mouseClick(window->button("cmdExit"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(end.ends, 1);
}

TEST_F(MainWindow, EscapeEndsTheProgramWhicheverButtonHasTheFocus) {
    // Escape goes to a focused button, not to the window, and still ends the program.
    window->button("cmdDecode")->setFocus();
    QTest::keyClick(window->button("cmdDecode"), Qt::Key_Escape);
    EXPECT_EQ(end.ends, 1);
}

TEST_F(MainWindow, CloseBoxEndsTheProgram) {
    window->close();
    EXPECT_EQ(end.ends, 1);
}

TEST_F(MainWindow, AltF4IsSwallowedButNotWithShiftOrCtrl) {
    XPCmdButton *focused = window->button("cmdAbout");
    focused->setFocus();
    std::vector<short> seen;
    // (QTest presses the modifier keys first; only F4 matters here.)
    QObject::connect(focused, &XPCmdButton::KeyDown, [&](short &code, short &) {
        // 115 is the F4 code, per the note above; the codes of the modifier keys are ignored.
        if (code == 115) {
            seen.push_back(code);
        }
    });
    // With Alt alone the press is swallowed before it reaches the button.
    QTest::keyClick(focused, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(seen.empty()) << "Alt+F4 reaches no control";
    QTest::keyClick(focused, Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(focused, Qt::Key_F4, Qt::AltModifier | Qt::ControlModifier);
    // With Shift or Ctrl added to Alt, each press gets through, one 115 for each.
    EXPECT_EQ(seen, (std::vector<short>{115, 115}));
    EXPECT_EQ(end.ends, 0);
}

TEST_F(MainWindow, UnloadClosesTheOtherWindowsInOrder) {
    std::vector<QString> closed;
    std::vector<std::unique_ptr<QWidget>> others;
    using kavrel::ProgramWindow;
    // Registered in another order than they close.
    for (auto [slot, name] :
         {std::pair{ProgramWindow::Decode, "Decode"}, std::pair{ProgramWindow::About, "About"},
          std::pair{ProgramWindow::Encode, "Encode"},
          std::pair{ProgramWindow::Definition, "Definition"},
          std::pair{ProgramWindow::Viewer, "Viewer"}}) {
        auto other = std::make_unique<QWidget>();
        other->setObjectName(name);
        other->show();
        // Registered under its slot; the Exit click is expected to close these windows by slot,
        // not in the order they were registered.
        kavrel::registerProgramWindow(slot, other.get());
        others.push_back(std::move(other));
    }
    // Watch the close events.
    class CloseSpy : public QObject {
    public:
        explicit CloseSpy(std::vector<QString> &log) : log_(log) {}
        bool eventFilter(QObject *o, QEvent *e) override {
            if (e->type() == QEvent::Close) {
                log_.push_back(o->objectName());
            }
            // Returning false lets each close event go on to its window.
            return false;
        }

    private:
        std::vector<QString> &log_;
    } spy(closed);
    for (auto &other : others) {
        other->installEventFilter(&spy);
    }
    QTest::mouseClick(window->button("cmdExit"), Qt::LeftButton, {}, QPoint(20, 10));
    // The close order About, Viewer, Definition, Encode, Decode differs from the registration
    // order Decode, About, Encode, Definition, Viewer, and the program ends once.
    EXPECT_EQ(closed, (std::vector<QString>{"About", "Viewer", "Definition", "Encode", "Decode"}));
    EXPECT_EQ(end.ends, 1);
}

}  // namespace

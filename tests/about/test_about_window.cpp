// frmABOUT as a user meets it: the credits and their endless rise, the pause under a held
// mouse button, the link colours and addresses, and the keys that close it or do not.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAccessible>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ColorRef.h"
#include "OpenRecorder.h"
#include "ProductInfo.h"
#include "ProgramFont.h"
#include "ProgramWindows.h"
#include "QStringPrinter.h"
#include "ShellHelpers.h"
#include "forms/Controls.h"
#include "frmABOUT.h"

using kavrel::test::OpenRecorder;

namespace {

constexpr kavrel::ColorRef kNormal = 0x00424242;
constexpr kavrel::ColorRef kBlack = 0x00000000;

// The credits' top in pixels for a top in twips, rounded down.
int pixelsDown(int twips) {
    return twips >= 0 ? twips / 15 : -((-twips + 14) / 15);
}

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // The owner stays hidden: the offscreen platform gives mouse moves to the first
    // window under the cursor, which would be the owner.
    void open() {
        owner.setGeometry(100, 80, 700, 500);
        window = std::make_unique<frmABOUT>(&owner);
        intervalAtLoad = timer()->interval();
        activeAtLoad = timer()->isActive();
        // Real ticks never arrive during a test: the clock is stretched, and each tick
        // is sent by hand.
        timer()->setInterval(std::numeric_limits<int>::max());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QLabel *label(const QString &name) const {
        return kavrel::forms::control<QLabel>(window.get(), name);
    }
    QWidget *control(const QString &name) const {
        return kavrel::forms::control<QWidget>(window.get(), name);
    }
    QLabel *credits() const { return label("lblScroll"); }
    QTimer *timer() const { return kavrel::forms::control<QTimer>(window.get(), "timScroll"); }

    // One tick of the running scroll timer, delivered as the timer's own event.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(timer()->isActive());
            QTimerEvent event(timer()->timerId());
            QCoreApplication::sendEvent(timer(), &event);
        }
    }

    kavrel::ColorRef foreColor(const QString &name) const {
        return kavrel::fromQColor(label(name)->palette().color(QPalette::WindowText));
    }

    // The links drawn black, by name.
    std::set<QString> blackLinks() const {
        std::set<QString> black;
        for (const char *name : {"lblUrl", "lblEmail", "lblUrlDev(0)", "lblUrlDev(1)",
                                 "lblUrlDev(2)", "lblUrlDev(3)", "lblUrlDev(4)"}) {
            const kavrel::ColorRef color = foreColor(name);
            EXPECT_TRUE(color == kBlack || color == kNormal) << name;
            if (color == kBlack) {
                black.insert(name);
            }
        }
        return black;
    }

    QWidget owner;
    std::unique_ptr<frmABOUT> window;
    int intervalAtLoad = 0;
    bool activeAtLoad = false;
};

TEST_F(AboutWindow, ControlsStandWhereTheTablePutsThem) {
    EXPECT_EQ(window->windowTitle(), "About...");
    EXPECT_EQ(window->size(), QSize(521, 251));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    EXPECT_TRUE(window->isModal());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Centred on the owner, to within the 2-pixel frame the offscreen platform adds once
    // the window shows (Linux centres the window as unframed there, Windows with it).
    const QPoint offCentre = window->frameGeometry().center() - owner.geometry().center();
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);
    EXPECT_EQ(control("picScroll")->geometry(), QRect(6, 6, 321, 149));
    EXPECT_EQ(credits()->parentWidget(), control("picScroll"));

    struct Row {
        const char *name;
        QPoint pos;
        kavrel::ColorRef color;
        bool link;
    };
    for (const Row &row :
         {Row{"lblCopyright", {9, 192}, kBlack, false}, Row{"lblWeb", {9, 213}, kBlack, false},
          Row{"lblUrl", {57, 213}, kNormal, true}, Row{"lblMail", {9, 231}, kBlack, false},
          Row{"lblEmail", {57, 231}, kNormal, true},
          Row{"lblDevelopment", {339, 132}, 0x00FFFFFF, false},
          Row{"lblUrlDev(0)", {339, 159}, kNormal, true},
          Row{"lblUrlDev(1)", {339, 177}, kNormal, true},
          Row{"lblUrlDev(2)", {339, 195}, kNormal, true},
          Row{"lblUrlDev(3)", {339, 213}, kNormal, true},
          Row{"lblUrlDev(4)", {339, 231}, kNormal, true}}) {
        QLabel *l = label(row.name);
        EXPECT_EQ(l->pos(), row.pos) << row.name;
        EXPECT_EQ(foreColor(row.name), row.color) << row.name;
        EXPECT_FALSE(l->text().isEmpty()) << row.name;
        // Auto-sized on one line, and wholly inside the window.
        EXPECT_EQ(l->size(), l->sizeHint()) << row.name;
        EXPECT_LE(l->geometry().right(), window->width()) << row.name;
        EXPECT_EQ(l->cursor().shape(), row.link ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << row.name;
    }
    EXPECT_EQ(label("lblUrl")->text(), kavrel::product::website());
    EXPECT_EQ(label("lblEmail")->text(), "support@kavrelworks.example");
}

// In the program's own font, no caption touches the link beside it.
TEST_F(AboutWindow, NoCaptionTouchesItsLink) {
    for (const auto &[caption, link] :
         {std::pair{"lblWeb", "lblUrl"}, std::pair{"lblMail", "lblEmail"}}) {
        EXPECT_LE(label(caption)->geometry().right() + 2, label(link)->x()) << caption;
    }
}

TEST_F(AboutWindow, CreditsAreFortyTwoLinesJoinedByCrLf) {
    const QString text = credits()->text();
    EXPECT_FALSE(text.endsWith(u'\n'));
    EXPECT_EQ(text.count(u'\n'), 41);
    EXPECT_EQ(text.count(u'\r'), 41);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 42);
    const QString rule(32, u'_');
    const QString notice = QString::fromUtf8("Copyright\u00a9 2026 Kavrel Works");

    // Line numbers count from 1.
    struct Row {
        int line;
        QString text;
    };
    std::vector<Row> rows;
    for (int empty :
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 17, 20, 23, 24, 27, 29, 30, 32, 35, 40, 41}) {
        rows.push_back({empty, QString()});
    }
    for (const Row &row : std::initializer_list<Row>{
             {10, "Kavrel for Windows"},
             {11, "Version 1.3.0"},
             {12, rule},
             {14, notice},
             {18, "WEBSITE"},
             {19, rule},
             {21, "kavrel.kavrelworks.example"},
             {22, "www.kavrelworks.example"},
             {25, "CONTACT"},
             {26, rule},
             {28, "support@kavrelworks.example"},
             {31, "W A R N I N G"},
             {42, "Thank you for using Kavrel for Windows!"},
         }) {
        rows.push_back(row);
    }
    for (const Row &row : rows) {
        EXPECT_EQ(lines[row.line - 1], row.text) << "line " << row.line;
    }
    EXPECT_EQ(lines[14].split(u' ').size(), 3)
        << "rights-reserved line: " << lines[14].toStdString();
    for (int warning : {33, 34, 36, 37, 38, 39}) {
        EXPECT_FALSE(lines[warning - 1].isEmpty()) << "line " << warning;
    }
    EXPECT_EQ(label("lblCopyright")->text(), notice);

    // As wide as the panel, as high as the lines, every line centred and fitting.
    EXPECT_EQ(credits()->geometry(), QRect(0, 48, 321, credits()->sizeHint().height()));
    EXPECT_TRUE(credits()->alignment().testFlag(Qt::AlignHCenter));
    const QFontMetrics metrics = credits()->fontMetrics();
    // Lines 13 px apart, as Tahoma 8 pt stacks them: 546 px for the 42 lines.
    EXPECT_EQ(kavrel::lineMetrics(credits()->font()).pitch, 13);
    EXPECT_EQ(credits()->height(), 42 * 13);
    // At opening the panel shows nothing for a moment: line 10 starts below its bottom.
    EXPECT_GE(credits()->y() + 9 * 13, control("picScroll")->height());
    for (const QString &line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), credits()->width()) << line.toStdString();
    }
}

TEST_F(AboutWindow, TimerRunsEvery80MsFromTheStart) {
    EXPECT_TRUE(activeAtLoad);
    EXPECT_EQ(intervalAtLoad, 80);
}

TEST_F(AboutWindow, CreditsRise25TwipsPerTick) {
    // {ticks so far, top in pixels}: the top starts at 720 twips and is rounded down,
    // also above the panel's top edge.
    struct Row {
        int ticks;
        int y;
    };
    int done = 0;
    for (const Row &row : {Row{0, 48}, Row{1, 46}, Row{2, 44}, Row{3, 43}, Row{28, 1}, Row{29, -1},
                           Row{30, -2}, Row{40, -19}}) {
        tick(row.ticks - done);
        done = row.ticks;
        EXPECT_EQ(credits()->pos(), QPoint(0, row.y)) << row.ticks << " ticks";
        EXPECT_EQ(credits()->y(), pixelsDown(720 - 25 * row.ticks));
    }
}

TEST_F(AboutWindow, CreditsReturnBelowThePanelAfterLeavingItAtTheTop) {
    const int height = credits()->height() * 15;
    // Ticks until the top is at or above minus the height: the label has left the panel.
    const int rising = (720 + height + 24) / 25;
    tick(rising - 1);
    EXPECT_EQ(credits()->y(), pixelsDown(720 - 25 * (rising - 1))) << "still rising";
    tick();
    EXPECT_EQ(credits()->y(), pixelsDown(720 - 25 * rising));
    EXPECT_LE(credits()->y() + credits()->height(), 0);
    tick();
    EXPECT_EQ(credits()->y(), 149) << "just below the panel: 2235 twips";
    tick();
    EXPECT_EQ(credits()->y(), 147) << "2210 twips";
    // The next pass starts from the panel's bottom again, not from the design top.
    const int pass = (2235 + height + 24) / 25;
    tick(pass - 1);
    EXPECT_EQ(credits()->y(), pixelsDown(2235 - 25 * pass));
    tick();
    EXPECT_EQ(credits()->y(), 149);
}

TEST_F(AboutWindow, HoldingAMouseButtonOnTheCreditsPausesThem) {
    for (const char *name : {"picScroll", "lblScroll"}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(std::string(name) + " button " + std::to_string(static_cast<int>(button)));
            tick(3);
            const QPoint stopped = credits()->pos();
            QTest::mousePress(control(name), button, {}, QPoint(20, 10));
            EXPECT_FALSE(timer()->isActive()) << "no tick comes while the button is held";
            QTest::mouseRelease(control(name), button, {}, QPoint(20, 10));
            ASSERT_TRUE(timer()->isActive());
            EXPECT_EQ(credits()->pos(), stopped);
            const int before = credits()->y();
            // The top keeps its twips across the pause: 4 ticks of 25 from any start
            // move exactly 100 twips, which floors to 6 or 7 pixels.
            tick(4);
            EXPECT_GE(before - credits()->y(), 6);
            EXPECT_LE(before - credits()->y(), 7);
        }
    }
    // 6 rounds of 7 ticks: 1050 twips from 720.
    EXPECT_EQ(credits()->y(), pixelsDown(720 - 25 * 42));
}

TEST_F(AboutWindow, LinkTurnsBlackUnderTheMouse) {
    using Set = std::set<QString>;
    struct Row {
        const char *moveOnto;
        Set black;
    };
    const std::vector<Row> steps = {
        {"lblUrl", {"lblUrl"}},
        {"lblEmail", {"lblEmail"}},
        {"lblUrlDev(2)", {"lblEmail", "lblUrlDev(2)"}},  // lblUrl and lblEmail not touched
        {"lblUrlDev(3)", {"lblEmail", "lblUrlDev(3)"}},
        {"frmABOUT", {}},
        {"lblUrlDev(0)", {"lblUrlDev(0)"}},
        {"lblUrl", {"lblUrl", "lblUrlDev(0)"}},
        {"picScroll", {}},
        {"lblUrlDev(4)", {"lblUrlDev(4)"}},
        {"lblScroll", {}},
        {"lblEmail", {"lblEmail"}},
        {"lblWeb", {}},
        {"lblUrlDev(1)", {"lblUrlDev(1)"}},
        {"lblMail", {}},
        {"lblUrl", {"lblUrl"}},
        {"lblDevelopment", {}},
        {"lblEmail", {"lblEmail"}},
        {"lblCopyright", {}},
    };
    for (const Row &step : steps) {
        QWidget *target =
            step.moveOnto == QString("frmABOUT") ? window.get() : control(step.moveOnto);
        // The background far right of the panel; the panel above the credits; elsewhere
        // the middle of the control.
        QPoint at = target->rect().center();
        if (target == window.get()) {
            at = QPoint(450, 40);
        } else if (target == control("picScroll")) {
            at = QPoint(160, 10);
        } else if (target == credits()) {
            at = QPoint(160, 10);
        }
        QTest::mouseMove(target, at);
        EXPECT_EQ(blackLinks(), step.black) << "onto " << step.moveOnto;
    }
}

TEST_F(AboutWindow, LinksOpenTheirAddressesThroughTheShell) {
    struct Row {
        const char *link;
        QString target;
        int show;
    };
    const QString site = "https://www.kavrelworks.example/";
    for (const Row &row :
         {Row{"lblUrl", site, 3},
          Row{"lblEmail",
              "mailto:Kavrel Works<support@kavrelworks.example>?Subject=*** Your subject here *** "
              "(Generated by Kavrel).",
              1},
          Row{"lblUrlDev(0)", site + "components/xpcmdbutton/", 3},
          Row{"lblUrlDev(1)", site + "components/clsbase64/", 3},
          Row{"lblUrlDev(2)", site + "components/clssysinf/", 3},
          Row{"lblUrlDev(3)", site + "components/modfirewall/", 3}, Row{"lblUrlDev(4)", site, 3}}) {
        OpenRecorder shell;
        QTest::mouseClick(control(row.link), Qt::LeftButton);
        ASSERT_EQ(shell.opened.size(), 1u) << row.link;
        EXPECT_EQ(shell.opened[0].first, row.target) << row.link;
        EXPECT_EQ(shell.opened[0].second, row.show) << row.link;
        // Only the left button clicks.
        QTest::mouseClick(control(row.link), Qt::RightButton);
        EXPECT_EQ(shell.opened.size(), 1u) << row.link;
    }
}

// Keyboard and screen-reader users reach the links too: Tab walks them in reading order,
// Enter and Space open the one with the focus, and assistive technology sees links whose
// press action opens them once the call has returned.
TEST_F(AboutWindow, LinksAreReachedByKeyboardAndAssistiveTechnology) {
    const char *order[] = {"lblUrl",       "lblEmail",     "lblUrlDev(0)", "lblUrlDev(1)",
                           "lblUrlDev(2)", "lblUrlDev(3)", "lblUrlDev(4)"};
    window->activateWindow();
    control(order[0])->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(order[i])) << order[i];
    }
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        OpenRecorder shell;
        QTest::keyClick(control("lblEmail"), key);
        ASSERT_EQ(shell.opened.size(), 1u) << key;
        EXPECT_TRUE(shell.opened[0].first.startsWith("mailto:"));
    }
    OpenRecorder shell;
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(control("lblUrlDev(1)"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "clsBASE64 - Base64 engine");
    EXPECT_TRUE(link->state().focusable);
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(shell.opened.empty()) << "not inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&shell] { return !shell.opened.empty(); }, 5000))
        << "nothing was opened";
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.opened[0].first.endsWith("components/clsbase64/"));
}

TEST_F(AboutWindow, DoubleClickOpensOnceAndAReleaseOffTheLinkNotAtAll) {
    OpenRecorder shell;
    QWidget *link = control("lblUrlDev(1)");
    // A double click arrives as press, release, double-click press, release.
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseDClick(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    EXPECT_EQ(shell.opened.size(), 1u);
    // Pressed on the link, released after the mouse left it.
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, link->height() + 5));
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(AboutWindow, MailLinkSurvivesTheLinuxOpenersConversion) {
    OpenRecorder shell;
    QTest::mouseClick(control("lblEmail"), Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    // The Linux opener hands QUrl::fromUserInput's result on, encoded, to the desktop's
    // launcher, which splits its command line at blanks.
    const QUrl url = QUrl::fromUserInput(shell.opened[0].first);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "Kavrel Works<support@kavrelworks.example>");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("Subject", QUrl::FullyDecoded),
              "*** Your subject here *** (Generated by Kavrel).");
    EXPECT_FALSE(url.toEncoded().contains(' '));
}

TEST_F(AboutWindow, ClosingStopsTheCredits) {
    struct Row {
        const char *how;
        std::function<void(frmABOUT &)> close;
    };
    for (const Row &row :
         {Row{"Escape", [](frmABOUT &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
          Row{"close box", [](frmABOUT &w) { w.close(); }},
          Row{"main window's unload", [](frmABOUT &) { kavrel::unloadProgramWindows(); }}}) {
        open();
        tick();
        row.close(*window);
        EXPECT_FALSE(window->isVisible()) << row.how;
        EXPECT_FALSE(timer()->isActive()) << row.how;
        window.reset();
    }
}

TEST_F(AboutWindow, AltF4IsSwallowedOtherKeysPassOn) {
    // Sees what the window's key preview let through.
    class KeySpy : public QObject {
    public:
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress) {
                const auto *key = static_cast<QKeyEvent *>(e);
                // (QTest presses the modifier keys first, which pass on.)
                if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Shift &&
                    key->key() != Qt::Key_Control) {
                    keys << QKeySequence(key->keyCombination()).toString();
                }
            }
            return false;
        }
        QStringList keys;
    } spy;
    window->installEventFilter(&spy);
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    QTest::keyClick(window.get(), Qt::Key_F4, alt);
    QTest::keyClick(window.get(), Qt::Key_F4);
    QTest::keyClick(window.get(), Qt::Key_F4, alt | Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_F4, alt | Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_A, alt);
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_EQ(spy.keys, (QStringList{"F4", "Alt+Shift+F4", "Ctrl+Alt+F4", "Alt+A", "A"}));
    EXPECT_TRUE(window->isVisible()) << "no other key closes it either";
}

}  // namespace

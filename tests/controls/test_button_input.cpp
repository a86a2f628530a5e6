// XPCmdButton's input as a user gives it: hovering with the mouse grab, presses and
// clicks of each mouse button, the Space key, the access key and the arrow keys.
#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <vector>

#include "ButtonHost.h"
#include "XPCmdButton.h"

using namespace kavrel;
using kavrel::test::ButtonHost;
using kavrel::test::countColor;
using kavrel::test::pixelAt;

namespace {

constexpr ColorRef kHi = 0x00B4F9FF, kSh = 0x00458ABF, kText = 0x00424242;

struct MouseRecord {
    short button, shift;
    float x, y;
};

// Everything a window would see of one button.
struct Recorder {
    explicit Recorder(XPCmdButton *b) {
        QObject::connect(b, &XPCmdButton::Click, [this] { ++clicks; });
        QObject::connect(b, &XPCmdButton::MouseDown,
                         [this](short &bt, short &sh, float &x, float &y) {
                             downs.push_back({bt, sh, x, y});
                         });
        QObject::connect(b, &XPCmdButton::MouseUp,
                         [this](short &bt, short &sh, float &x, float &y) {
                             ups.push_back({bt, sh, x, y});
                         });
        QObject::connect(b, &XPCmdButton::MouseMove,
                         [this](short &, short &, float &, float &) { ++moves; });
        QObject::connect(b, &XPCmdButton::KeyDown,
                         [this](short &code, short &) { keyDowns.push_back(code); });
        QObject::connect(b, &XPCmdButton::KeyUp,
                         [this](short &code, short &) { keyUps.push_back(code); });
    }
    int clicks = 0;
    int moves = 0;
    std::vector<MouseRecord> downs, ups;
    std::vector<short> keyDowns, keyUps;
};

void sendMove(QWidget *target, QPointF pos, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

class ButtonInput : public ::testing::Test {
protected:
    void SetUp() override {
        button = host.add(20, 20, 186, 30);
        button->setCaption("&Encode");
        host.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window()));
        // Start every test with the pointer away from the button: a move to where the
        // pointer already is would not be delivered.
        QTest::mouseMove(&host.window(), QPoint(600, 450));
    }
    void TearDown() override {
        if (QWidget::mouseGrabber() != nullptr) {
            QWidget::mouseGrabber()->releaseMouse();
        }
    }
    ButtonHost host;
    XPCmdButton *button = nullptr;
};

TEST_F(ButtonInput, HoverEntryTakesTheGrabAndDrawsTheBoldSunkenFace) {
    Recorder r(button);
    const int regularInk = countColor(*button, QRect(1, 1, 184, 28), kText);
    QTest::mouseMove(button, QPoint(50, 15));
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    EXPECT_TRUE(button->isHovering());
    EXPECT_EQ(button->currentState(), 1);
    EXPECT_EQ(pixelAt(*button, 0, 0), kSh);
    EXPECT_EQ(pixelAt(*button, 185, 29), kHi);
    EXPECT_GT(countColor(*button, QRect(1, 1, 184, 28), kText), regularInk) << "bold caption";
    EXPECT_FALSE(button->surfaceBold()) << "the surface's font returns to regular";
    EXPECT_EQ(r.moves, 1);

    // Further moves inside draw nothing new.
    const int drawn = button->drawingCount();
    QTest::mouseMove(button, QPoint(60, 16));
    EXPECT_EQ(button->drawingCount(), drawn);
    EXPECT_EQ(r.moves, 2);
}

TEST_F(ButtonInput, LeavingReleasesTheGrabAndDrawsTheNormalFace) {
    for (QPoint leave : {QPoint(0, 15), QPoint(50, 0), QPoint(186, 15), QPoint(50, 30)}) {
        QTest::mouseMove(button, QPoint(50, 15));
        ASSERT_EQ(QWidget::mouseGrabber(), button);
        QTest::mouseMove(button, leave);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << leave.x() << "," << leave.y();
        EXPECT_FALSE(button->isHovering());
        EXPECT_EQ(button->currentState(), 0);
        EXPECT_EQ(pixelAt(*button, 0, 0), kHi);
    }
    // Far away, over the window: the grab still routes the move to the button.
    QTest::mouseMove(button, QPoint(50, 15));
    QTest::mouseMove(&host.window(), QPoint(400, 300));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(button->currentState(), 0);
}

TEST_F(ButtonInput, DisablingAHoveredButtonLetsGoOfTheMouse) {
    XPCmdButton *other = host.add(20, 100, 186, 30);
    Recorder r(other);
    QTest::mouseMove(button, QPoint(50, 15));
    ASSERT_EQ(QWidget::mouseGrabber(), button);
    button->setButtonEnabled(false);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(button->isHovering());
    // The rest of the window still takes the mouse.
    QTest::mouseClick(host.window().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      other->mapTo(&host.window(), QPoint(50, 15)));
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ButtonInput, HidingAHoveredButtonLetsGoOfTheMouse) {
    QTest::mouseMove(button, QPoint(50, 15));
    ASSERT_EQ(QWidget::mouseGrabber(), button);
    button->hide();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// As a button that opens a modal window from its Click: the new window must get the mouse.
TEST_F(ButtonInput, AModalWindowOverAHoveredButtonTakesTheMouse) {
    QTest::mouseMove(button, QPoint(50, 15));
    ASSERT_EQ(QWidget::mouseGrabber(), button);
    QDialog modal(&host.window());
    modal.setModal(true);
    modal.show();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(button->isHovering());
    EXPECT_EQ(button->currentState(), 0);
    EXPECT_EQ(pixelAt(*button, 0, 0), kHi) << "the normal face again";
}

TEST_F(ButtonInput, AResizeWhileHoveringKeepsTheLastPicture) {
    QTest::mouseMove(button, QPoint(50, 15));
    ASSERT_EQ(button->currentState(), 1);
    button->resize(220, 30);
    EXPECT_EQ(pixelAt(*button, 0, 0), kSh) << "the hover face is still there";
    EXPECT_EQ(pixelAt(*button, 200, 15), button->colors().face) << "new area in the face colour";
}

TEST_F(ButtonInput, EnteringWithAButtonHeldDrawsNothing) {
    const int drawn = button->drawingCount();
    sendMove(button, QPointF(50, 15), Qt::LeftButton);
    EXPECT_TRUE(button->isHovering());
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    EXPECT_EQ(button->drawingCount(), drawn);
}

TEST_F(ButtonInput, WithHoverOffEnteringTakesTheGrabButDrawsNothing) {
    button->setHover(false);
    Recorder r(button);
    const int drawn = button->drawingCount();
    QTest::mouseMove(button, QPoint(50, 15));
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    EXPECT_EQ(button->drawingCount(), drawn);
    EXPECT_EQ(button->currentState(), 0);
    EXPECT_EQ(r.moves, 1);
}

TEST_F(ButtonInput, HoverResizeWidensOnceAndRestores) {
    button->setHoverResize(true);
    QTest::mouseMove(button, QPoint(50, 15));
    EXPECT_EQ(button->width(), 205) << "110 % of 186";
    EXPECT_EQ(button->savedWidth(), 186);
    EXPECT_EQ(button->surface().width(), 205);
    EXPECT_EQ(pixelAt(*button, 204, 5), kHi) << "hover face at the new size";
    QTest::mouseMove(button, QPoint(100, 15));
    EXPECT_EQ(button->width(), 205) << "not widened twice";
    QTest::mouseMove(button, QPoint(0, 15));
    EXPECT_EQ(button->width(), 186);
    EXPECT_EQ(button->savedWidth(), 0);
    QTest::mouseMove(button, QPoint(50, 15));
    EXPECT_EQ(button->width(), 205) << "widened again from the restored width";
}

TEST_F(ButtonInput, WhichMouseButtonsClick) {
    Recorder r(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(button->currentState(), 0) << "the release draws the normal face";

    // Middle: pressed face while held, normal after, no Click.
    QTest::mousePress(button, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_EQ(button->currentState(), 2);
    QTest::mouseRelease(button, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_EQ(button->currentState(), 0);
    EXPECT_EQ(r.clicks, 1);

    // Right: no face at all, MouseDown and MouseUp, no Click; LastButton stays 2.
    const int drawn = button->drawingCount();
    QTest::mouseClick(button, Qt::RightButton, Qt::ShiftModifier, QPoint(40, 10));
    EXPECT_EQ(button->drawingCount(), drawn);
    EXPECT_EQ(r.clicks, 1);
    ASSERT_FALSE(r.downs.empty());
    EXPECT_EQ(r.downs.back().button, 2);
    EXPECT_EQ(r.downs.back().shift, 1);
    EXPECT_EQ(r.downs.back().x, 40.0f);
    EXPECT_EQ(r.ups.back().button, 2);
    EXPECT_EQ(button->lastButton(), 2);

    // A release away from the button is no click.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(300, 15));
    EXPECT_EQ(r.clicks, 1);

    // Disabled: nothing reaches the button.
    button->setButtonEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ButtonInput, DoubleClickIsOneClickWithAMadeUpPress) {
    Recorder r(button);
    // Through the window, as the window system delivers it: press, release, then a press
    // that Qt turns into the double click, and the last release.
    QTest::mouseDClick(host.window().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       button->mapTo(&host.window(), QPoint(50, 15)));
    EXPECT_EQ(r.clicks, 1);
    ASSERT_FALSE(r.downs.empty());
    const MouseRecord made = r.downs.back();
    EXPECT_EQ(made.button, 1);
    EXPECT_EQ(made.shift, 1);
    EXPECT_EQ(made.x, 1.0f);
    EXPECT_EQ(made.y, 1.0f);
    EXPECT_EQ(button->currentState(), 0);
}

TEST_F(ButtonInput, SpaceTapIsOneClickAfterTheTimedPress) {
    Recorder r(button);
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(r.clicks, 1) << "raised when the timed press ends";
    EXPECT_FALSE(button->pressPending());
    EXPECT_EQ(r.keyDowns, std::vector<short>{32}) << "KeyDown after the timed press";
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(r.clicks, 1) << "the release adds no second Click";
    ASSERT_EQ(r.ups.size(), 1u);
    EXPECT_EQ(r.ups.back().button, 1);
    EXPECT_EQ(r.ups.back().shift, 1);
    EXPECT_EQ(r.ups.back().x, 1.0f);
    EXPECT_EQ(r.ups.back().y, 1.0f);
    EXPECT_EQ(r.keyUps, std::vector<short>{32});

    // Holding the key: the repeats start no further press.
    QTest::keyPress(button, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
        QApplication::sendEvent(button, &repeat);
    }
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(r.clicks, 2);
}

TEST_F(ButtonInput, SpaceAndAccessKeyWorkAfterARightClick) {
    Recorder r(button);
    QTest::mouseClick(button, Qt::RightButton, Qt::NoModifier, QPoint(50, 15));
    ASSERT_EQ(button->lastButton(), 2);
    QTest::keyClick(&host.window(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(r.clicks, 1) << "access key";
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(r.clicks, 2) << "Space";
    EXPECT_EQ(button->lastButton(), 1) << "a Space release sets the left button";
}

TEST_F(ButtonInput, AccessKeyOfADisabledButtonDoesNothing) {
    Recorder r(button);
    button->setButtonEnabled(false);
    QTest::keyClick(&host.window(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(r.clicks, 0);
}

TEST_F(ButtonInput, ClickDuringTheTimedPressShowsThePressedFace) {
    Recorder r(button);
    button->setFocus();
    int stateAtClick = -1;
    QObject::connect(button, &XPCmdButton::Click, [&] {
        if (r.clicks == 1) {
            // The first Click (from the mouse, inside the wait) sees the press pending.
            stateAtClick = button->pressPending() ? 1 : 0;
        }
    });
    QTimer::singleShot(20, button, [&] {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
        EXPECT_EQ(button->currentState(), 2);
    });
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(stateAtClick, 1);
    EXPECT_EQ(r.clicks, 2) << "the mouse click and the timed press";
    QTest::keyRelease(button, Qt::Key_Space);
}

TEST_F(ButtonInput, ArrowKeysMoveTheFocusAndStillRaiseKeyDown) {
    XPCmdButton *second = host.add(20, 60, 186, 30);
    XPCmdButton *third = host.add(20, 100, 186, 30);
    Recorder r(second);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), third);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), third);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), button);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(r.keyDowns, (std::vector<short>{39, 40, 37, 38}));
}

// Whatever redraws a hovered button draws the whole hover look, bold caption and sunken
// edges, until the mouse leaves.
TEST_F(ButtonInput, AForcedRedrawWhileHoveredKeepsTheWholeHoverLook) {
    struct Row {
        const char *name;
        std::function<void(XPCmdButton *)> redraw;
    };
    const Row rows[] = {
        {"focus in", [](XPCmdButton *b) { b->setFocus(); }},
        {"focus in and out",
         [](XPCmdButton *b) {
             b->setFocus();
             b->clearFocus();
         }},
        {"a colour set", [](XPCmdButton *b) { b->setBackColor(b->backColor()); }},
        {"a right click",
         [](XPCmdButton *b) {
             QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, QPoint(50, 15));
         }},
    };
    int step = 0;
    for (const Row &row : rows) {
        button->clearFocus();
        // Every move to a new place: a move to where the pointer is would not arrive.
        ++step;
        QTest::mouseMove(&host.window(), QPoint(600 - step, 450));
        QTest::mouseMove(button, QPoint(50 + step, 15));
        ASSERT_EQ(button->currentState(), 1) << row.name;
        const QImage hovered = button->surface();
        const int drawn = button->drawingCount();
        row.redraw(button);
        EXPECT_GT(button->drawingCount(), drawn) << row.name << " redraws";
        EXPECT_EQ(button->surface(), hovered) << row.name;
    }
}

TEST_F(ButtonInput, FocusRedrawsTheCurrentState) {
    button->setShowFocusRect(true);
    const int drawn = button->drawingCount();
    button->setFocus();
    EXPECT_TRUE(button->hasFocusFlag());
    EXPECT_EQ(button->drawingCount(), drawn + 1);
    button->clearFocus();
    EXPECT_FALSE(button->hasFocusFlag());
    EXPECT_EQ(button->drawingCount(), drawn + 2);
}

// The pointer moved straight from one button onto another: the second takes its hover look
// at once, though the first held the mouse when the pointer arrived.
TEST_F(ButtonInput, APointerMovedStraightToTheNextButtonHoversIt) {
    XPCmdButton *next = host.add(20, 60, 186, 30);
    next->setCaption("&Decode");
    QTest::mouseMove(button, QPoint(50, 15));
    ASSERT_TRUE(button->isHovering());
    QTest::mouseMove(&host.window(), next->geometry().center());
    EXPECT_FALSE(button->isHovering());
    EXPECT_TRUE(next->isHovering());
    EXPECT_EQ(QWidget::mouseGrabber(), next);
    EXPECT_EQ(next->currentState(), 1) << "the hover face";
}

TEST_F(ButtonInput, AssistiveTechnologySeesAPushButton) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Encode");
    EXPECT_FALSE(a->state().disabled);
    Recorder r(button);
    ASSERT_NE(a->actionInterface(), nullptr);
    // The press returns at once; the click follows from the event loop, so that a click
    // that opens a modal window does not hold the caller.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(r.clicks, 0);
    ASSERT_TRUE(QTest::qWaitFor([&r] { return r.clicks > 0; }, 5000)) << "no click came";
    EXPECT_EQ(r.clicks, 1);

    // A second button, pressed the same way after each press of the first: once its click
    // has come, a click the first press would have given has come too.
    XPCmdButton *witness = host.add(20, 60, 186, 30);
    witness->setCaption("&Decode");
    Recorder w(witness);
    QAccessibleInterface *wa = QAccessible::queryAccessibleInterface(witness);
    ASSERT_NE(wa, nullptr);
    ASSERT_NE(wa->actionInterface(), nullptr);
    const auto pressWitness = [&] {
        const int before = w.clicks;
        wa->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return QTest::qWaitFor([&] { return w.clicks > before; }, 5000);
    };

    button->setButtonEnabled(false);
    EXPECT_TRUE(a->state().disabled);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(pressWitness()) << "the second button's click never came";
    EXPECT_EQ(r.clicks, 1) << "a disabled button was clicked";
    // A press whose button was switched off before the click came clicks nothing.
    button->setButtonEnabled(true);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    button->setButtonEnabled(false);
    ASSERT_TRUE(pressWitness()) << "the second button's click never came";
    EXPECT_EQ(r.clicks, 1) << "a button switched off before its click came was clicked";
}

}  // namespace

// The forms layer: the checked look-up of controls, the parent a table names, the owned
// windows' common set-up and the link label.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ProgramWindows.h"
#include "forms/Controls.h"
#include "forms/FormDefinition.h"
#include "forms/LinkLabel.h"
#include "forms/OwnedWindow.h"
#include "forms/WindowPicture.h"

namespace {

using kavrel::forms::ControlDef;
using kavrel::forms::Kind;
namespace forms = kavrel::forms;

// Sizes are in the units that OwnedWindow scales down at 15 per pixel: clientWidth 3000 by 1500
// below gives a 200 by 100 window. The timer has no size because it is not drawn.
const ControlDef kPanelAndLabel[] = {
    {.name = "picPanel",
     .kind = Kind::PictureBox,
     .caption = "",
     .left = 150,
     .top = 150,
     .width = 1500,
     .height = 1500},
    {.name = "lblInside",
     .kind = Kind::Label,
     .caption = "in",
     .left = 15,
     .top = 15,
     .width = 300,
     .height = 195,
     .parent = "picPanel"},
    {.name = "lnkGo",
     .kind = Kind::LinkLabel,
     .caption = "Go somewhere",
     .left = 1800,
     .top = 150,
     .width = 1500,
     .height = 300},
    {.name = "timTick",
     .kind = Kind::Timer,
     .caption = "",
     .left = 0,
     .top = 0,
     .width = 0,
     .height = 0},
};

// lblInside names picPanel as its parent, so the label's parent widget shows the table's parent
// field is honoured.
TEST(FormsControl, FindsEachKindByItsTableName) {
    QWidget window;
    window.setObjectName("frmTest");
    forms::buildControls(&window, kPanelAndLabel);
    QWidget *panel = forms::control<QWidget>(&window, "picPanel");
    EXPECT_EQ(forms::control<QLabel>(&window, "lblInside")->parentWidget(), panel);
    EXPECT_EQ(forms::control<forms::LinkLabel>(&window, "lnkGo")->text(), "Go somewhere");
    // A Timer row yields a QTimer, which is not a widget, and the look-up by name and kind still
    // finds it.
    EXPECT_NE(forms::control<QTimer>(&window, "timTick"), nullptr);
}

using FormsControlDeathTest = ::testing::Test;

TEST_F(FormsControlDeathTest, AMissingNameOrKindStopsWithBothNames) {
    // The "threadsafe" style runs each expected death in a freshly started copy of the test
    // program rather than in a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QWidget window;
    window.setObjectName("frmTest");
    forms::buildControls(&window, kPanelAndLabel);
    // The message must give the window's object name, the kind asked for and the missing name.
    EXPECT_DEATH(forms::control<QLabel>(&window, "lblMissing"),
                 "frmTest has no QLabel named \"lblMissing\"");
    // The name is there, but not as that kind of control.
    EXPECT_DEATH(forms::control<QLabel>(&window, "picPanel"),
                 "frmTest has no QLabel named \"picPanel\"");
}

TEST_F(FormsControlDeathTest, ATableWhoseParentIsNotThereStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A typo in the parent's name would otherwise make the label a window of its own.
    const ControlDef table[] = {
        {.name = "picPanel",
         .kind = Kind::PictureBox,
         .caption = "",
         .left = 0,
         .top = 0,
         .width = 1500,
         .height = 1500},
        {.name = "lblInside",
         .kind = Kind::Label,
         .caption = "in",
         .left = 0,
         .top = 0,
         .width = 300,
         .height = 195,
         .parent = "picPanle"},
    };
    QWidget window;
    window.setObjectName("frmTest");
    // The parent is looked up as a plain QWidget, so the message names that kind rather than the
    // kind of the control being placed.
    EXPECT_DEATH(forms::buildControls(&window, table), "frmTest has no QWidget named \"picPanle\"");
}

// The picture is padded by copies of its last row and column.
TEST(WindowPicture, PaddedByItsLastRowAndColumn) {
    const char *path = ":/pictures/window.jpg";
    const QImage picture(QString::fromUtf8(path));
    ASSERT_FALSE(picture.isNull());
    const QImage direct = forms::windowPicture(path);
    // Two columns are added on the right and two rows at the bottom. For example, a 37 by 23
    // picture becomes 39 by 25.
    ASSERT_EQ(direct.size(), picture.size() + QSize(2, 2));
    const int w = picture.width();
    const int h = picture.height();
    // The picture's own area must be unchanged once converted to RGB32, the padded image's format.
    EXPECT_EQ(direct.copy(0, 0, w, h), picture.convertToFormat(QImage::Format_RGB32));
    for (int y : {0, h / 2, h - 1}) {
        // Both added columns, w and w + 1, repeat column w - 1, checked at the top, middle and
        // last rows.
        EXPECT_EQ(direct.pixel(w, y), picture.pixel(w - 1, y)) << y;
        EXPECT_EQ(direct.pixel(w + 1, y), picture.pixel(w - 1, y)) << y;
    }
    for (int x : {0, w / 2, w - 1}) {
        EXPECT_EQ(direct.pixel(x, h + 1), picture.pixel(x, h - 1)) << x;
    }
    EXPECT_EQ(direct.pixel(w + 1, h + 1), picture.pixel(w - 1, h - 1));

    // A picture that is not there gives a null image rather than a padded blank one.
    EXPECT_TRUE(forms::windowPicture(":/pictures/missing.jpg").isNull());
}

// Pictures a reader cannot read straight into the padded image (grey, with alpha, with a
// palette) come out the same as the program's own JPEGs: every pixel the picture's.
TEST(WindowPicture, PicturesInOtherFormatsArePaddedAlike) {
    // The interior, the last column and the last row each get their own colour, so a copy taken
    // from anywhere but the edge would show.
    QImage drawn(37, 23, QImage::Format_RGB32);
    drawn.fill(QColor(0xf4, 0xc0, 0x90));
    {
        QPainter painter(&drawn);
        painter.fillRect(5, 3, 20, 12, QColor(0x40, 0x80, 0xc0));
        painter.fillRect(36, 0, 1, 23, QColor(0xe0, 0x10, 0x20));  // last column
        painter.fillRect(0, 22, 37, 1, QColor(0x10, 0xa0, 0x30));  // last row
    }
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char *name;
        QImage picture;
    } cases[] = {
        {"grey.png", drawn.convertToFormat(QImage::Format_Grayscale8)},
        {"alpha.png", drawn.convertToFormat(QImage::Format_ARGB32)},
        {"palette.png", drawn.convertToFormat(QImage::Format_Indexed8)},
        {"plain.bmp", drawn},
    };
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.picture.save(path)) << c.name;
        // The expectation is the saved file read back, not the drawn image, because grey and
        // palette files lose colours when written. The padding must match what the reader gives.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QImage padded = forms::windowPicture(path.toUtf8().constData());
        ASSERT_EQ(padded.size(), QSize(39, 25)) << c.name;
        EXPECT_EQ(padded.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(padded.copy(0, 0, 37, 23), expected) << c.name;
        // Column 38 copies column 36, row 24 copies row 22, and the corner (38, 24) copies (36,
        // 22).
        EXPECT_EQ(padded.pixel(38, 10), expected.pixel(36, 10)) << c.name;
        EXPECT_EQ(padded.pixel(20, 24), expected.pixel(20, 22)) << c.name;
        EXPECT_EQ(padded.pixel(38, 24), expected.pixel(36, 22)) << c.name;
    }
}

class TestWindow : public forms::OwnedWindow {
public:
    explicit TestWindow(QWidget *owner)
        : OwnedWindow(owner, kavrel::ProgramWindow::Viewer,
                      {.name = "frmTEST",
                       .caption = "Test Window",
                       .backgroundPicture = ":/pictures/window.jpg",
                       .clientWidth = 3000,
                       .clientHeight = 1500},
                      kPanelAndLabel) {}
};

TEST(OwnedWindow, NamedTitledModalCentredAndRegistered) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    auto *window = new TestWindow(&owner);
    // The spy starts after construction, so a count of zero at the end means nothing set the title
    // again during show or unload.
    QSignalSpy titles(window, &QWidget::windowTitleChanged);
    EXPECT_EQ(window->objectName(), "frmTEST");
    EXPECT_EQ(window->windowTitle(), "Test Window");
    EXPECT_TRUE(window->isModal());
    // 3000 by 1500 at 15 units per pixel gives 200 by 100.
    EXPECT_EQ(window->size(), QSize(200, 100));
    // The middles agree, with whatever frame the platform gives the window.
    EXPECT_EQ(window->frameGeometry().center(), owner.geometry().center());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->parentWidget(), &owner);
    window->show();
    // Registered: the main window's unload closes it.
    kavrel::unloadProgramWindows();
    // Closing through unloadProgramWindows is what shows the window was registered.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(titles.count(), 0) << "the title is set once, from the table";
    delete window;
}

class LinkLabelTest : public ::testing::Test {
protected:
    // The window is shown and waited for until exposed, so the synthetic mouse events below reach
    // real widgets.
    void SetUp() override {
        window.resize(300, 100);
        link = new forms::LinkLabel("a link", &window);
        link->setGeometry(10, 10, 100, 20);
        other = new QLabel("plain", &window);
        other->setGeometry(10, 50, 100, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    forms::LinkLabel *link = nullptr;
    QLabel *other = nullptr;
};

TEST_F(LinkLabelTest, ClickedForALeftPressAndReleaseOnIt) {
    QSignalSpy clicks(link, &forms::LinkLabel::clicked);
    struct Row {
        const char *what;
        Qt::MouseButton button;
        QPoint releaseAt;
        int clicks;
    };
    const Row rows[] = {
        {"left, released on it", Qt::LeftButton, {50, 10}, 1},
        {"left, released outside", Qt::LeftButton, {50, 60}, 0},
        {"right", Qt::RightButton, {50, 10}, 0},
    };
    for (const Row &row : rows) {
        clicks.clear();
        // Press and release points are in the link's own coordinates. The link is 100 by 20, so
        // (50, 10) is on it and (50, 60) is below it.
        QTest::mousePress(link, row.button, {}, {50, 10});
        QTest::mouseRelease(link, row.button, {}, row.releaseAt);
        EXPECT_EQ(clicks.count(), row.clicks) << row.what;
    }
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LinkLabelTest, HoveredOnEveryMoveAndFalseOnLeaving) {
    QSignalSpy hovers(link, &forms::LinkLabel::hovered);
    // Through the window, as the pointer moves: the label sees it enter and leave.
    QTest::mouseMove(window.windowHandle(), {30, 20});
    QTest::mouseMove(window.windowHandle(), {40, 20});
    ASSERT_EQ(hovers.count(), 2);
    EXPECT_TRUE(hovers.at(0).at(0).toBool());
    EXPECT_TRUE(hovers.at(1).at(0).toBool());
    hovers.clear();
    // (30, 60) is over the plain label, so leaving the link emits exactly one hovered(false).
    QTest::mouseMove(window.windowHandle(), {30, 60});
    ASSERT_EQ(hovers.count(), 1);
    EXPECT_FALSE(hovers.at(0).at(0).toBool());
}

}  // namespace

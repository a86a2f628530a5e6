// The windows at the scale the test runs at (QT_SCALE_FACTOR 1.5 and 2, set by CTest):
// pictures end without a seam, and at a whole scale every button pixel is whole device
// pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRectF>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>

#include "XPCmdButton.h"
#include "clsSYSINF.h"
#include "forms/Controls.h"
#include "frmABOUT.h"
#include "frmMAIN.h"

namespace {

using kavrel::forms::control;

qreal scale() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// How far apart two colours are, the largest of the three channels.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The largest jump from the next-to-last line of pixels to the last one: a seam shows the
// picture's far edge there.
int lastRowJump(const QImage &image) {
    int jump = 0;
    for (int x = 0; x < image.width(); ++x) {
        jump = std::max(
            jump, distance(image.pixel(x, image.height() - 1), image.pixel(x, image.height() - 2)));
    }
    return jump;
}

int lastColumnJump(const QImage &image) {
    int jump = 0;
    for (int y = 0; y < image.height(); ++y) {
        jump = std::max(
            jump, distance(image.pixel(image.width() - 1, y), image.pixel(image.width() - 2, y)));
    }
    return jump;
}

// The credits panel has no picture of its own: the window's shows through it, so the
// panel joins it without a step or seam at any scale. Above the credits, the window looks
// the same with the panel and without it.
TEST(Scaled, TheCreditsPanelJoinsTheWindowWithoutASeam) {
    QWidget owner;
    owner.resize(521, 251);
    frmABOUT about(&owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QWidget *panel = control<QWidget>(&about, "picScroll");
    const QRect aboveTheCredits(panel->x(), panel->y(), panel->width() + 4, 40);
    const qreal s = about.devicePixelRatio();
    const QRect device =
        QRectF(QPointF(aboveTheCredits.topLeft()) * s, QSizeF(aboveTheCredits.size()) * s)
            .toAlignedRect();
    const QImage with = about.grab().toImage().copy(device);
    panel->hide();
    const QImage without = about.grab().toImage().copy(device);
    EXPECT_EQ(with, without) << "at " << s;
    EXPECT_LT(lastColumnJump(about.grab().toImage()), 24) << "a seam at the window's right";
}

TEST(Scaled, ButtonFacesAreWholeDevicePixels) {
    if (scale() != std::round(scale())) {
        GTEST_SKIP() << "at " << scale() << " a logical pixel is no whole number of device pixels";
    }
    frmMAIN main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const int whole = static_cast<int>(scale());
    for (const char *name : {"cmdEncode", "cmdHelp", "cmdExit"}) {
        const QImage face = control<XPCmdButton>(&main, name)->grab().toImage();
        int split = 0;  // logical pixels that are not one colour across their device pixels
        for (int y = 0; y + whole <= face.height(); y += whole) {
            for (int x = 0; x + whole <= face.width(); x += whole) {
                for (int dy = 0; dy < whole; ++dy) {
                    for (int dx = 0; dx < whole; ++dx) {
                        split += face.pixel(x + dx, y + dy) != face.pixel(x, y) ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(split, 0) << name;
        EXPECT_LT(lastRowJump(main.grab().toImage()), 24) << "a seam at the window's bottom";
    }
}

}  // namespace

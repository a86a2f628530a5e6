// XPCmdButton's drawing: the type-7 face pixel for pixel, Redraw's early exits, the
// window regions and the focus mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ButtonHost.h"
#include "ButtonRegion.h"
#include "XPCmdButton.h"

using namespace kavrel;
using kavrel::test::ButtonHost;
using kavrel::test::countColor;
using kavrel::test::pixelAt;

namespace {

// The four colours of the program's type-7 look, matching the scheme-2 palette test. A pixel of
// any other colour reads as '?'.
constexpr ColorRef kFace = 0x0085CAFF, kHi = 0x00B4F9FF, kSh = 0x00458ABF, kText = 0x00424242;

// Letters per pixel of a surface: H highlight, S shadow, F face, T text, ? other.
QStringList picture(const XPCmdButton &button) {
    // One string per row of the surface, so a failing comparison prints the whole picture.
    QStringList rows;
    for (int y = 0; y < button.surface().height(); ++y) {
        QString row;
        for (int x = 0; x < button.surface().width(); ++x) {
            // pixelAt reads the button's off-screen surface, not the screen.
            const ColorRef c = pixelAt(button, x, y);
            row += c == kHi ? 'H' : c == kSh ? 'S' : c == kFace ? 'F' : c == kText ? 'T' : '?';
        }
        rows << row;
    }
    return rows;
}

// At 10 × 5 pixels only the bevel and the face show. The raised bevel has its top row and left
// column in highlight, and its right column and bottom row in shadow. The sunken bevel swaps the
// two colours.
TEST(Type7, TenByFiveInEveryState) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 10, 5);
    const QStringList normal = {"HHHHHHHHHS", "HFFFFFFFFS", "HFFFFFFFFS", "HFFFFFFFFS",
                                "SSSSSSSSSS"};
    const QStringList sunken = {"SSSSSSSSSH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH",
                                "HHHHHHHHHH"};
    // The second argument forces a redraw even when the state is unchanged.
    b->Redraw(0, true);
    EXPECT_EQ(picture(*b), normal);
    // The hover and pressed states both draw the sunken bevel.
    b->Redraw(1, true);
    EXPECT_EQ(picture(*b), sunken) << "hover";
    b->Redraw(2, true);
    EXPECT_EQ(picture(*b), sunken) << "pressed";
    // A disabled button keeps the raised bevel whatever state is asked for.
    b->setButtonEnabled(false);
    for (int state : {0, 1, 2}) {
        b->Redraw(state, true);
        EXPECT_EQ(picture(*b), normal) << "disabled, state " << state;
    }
}

// A real button of the program, 186 x 30 pixels, with a caption.
TEST(Type7, ProgramButtonInEveryState) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 186, 30);
    b->setCaption("&Encode");
    const QRect inside(1, 1, 184, 28);
    // edges checks the one-pixel bevel. The right column owns the top-right corner and the bottom
    // row owns the bottom-left corner, so the top-row and left-column loops stop one pixel short.
    const auto edges = [&](ColorRef topLeft, ColorRef bottomRight) {
        for (int x = 0; x < 185; ++x) {
            ASSERT_EQ(pixelAt(*b, x, 0), topLeft) << x;
        }
        for (int y = 0; y < 29; ++y) {
            ASSERT_EQ(pixelAt(*b, 0, y), topLeft) << y;
            ASSERT_EQ(pixelAt(*b, 185, y), bottomRight) << y;
        }
        for (int x = 0; x < 186; ++x) {
            ASSERT_EQ(pixelAt(*b, x, 29), bottomRight) << x;
        }
    };

    b->Redraw(0, true);
    edges(kHi, kSh);
    // Ink is counted inside the bevel, which holds 184 × 28 = 5152 pixels.
    const int regularInk = countColor(*b, inside, kText);
    EXPECT_GT(regularInk, 40) << "a caption is drawn in the text colour";
    EXPECT_EQ(countColor(*b, inside, kFace) + regularInk, 184 * 28)
        << "whole pixels only: face or text, nothing blended";

    b->Redraw(2, true);
    edges(kSh, kHi);
    EXPECT_EQ(countColor(*b, inside, kText), regularInk) << "pressed: moved, not bold";

    // There is no Redraw call here. Disabling the button redraws it at once, and the bevel is
    // raised again.
    b->setButtonEnabled(false);
    edges(kHi, kSh);
    // A disabled caption has no pixel in the text colour.
    EXPECT_EQ(countColor(*b, inside, kText), 0);
    EXPECT_GT(countColor(*b, inside, kSh), 40) << "engraved: shadow caption";
    EXPECT_GT(countColor(*b, inside, kHi), 0) << "over a highlight copy";
}

TEST(Type7, CaptionMovesOnePixelWhenSunken) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 186, 30);
    b->setCaption("Encode");
    b->Redraw(0, true);
    // The 183 × 27 block starting at (1, 1) holds the raised caption and stays inside the bevel.
    // In the pressed picture the same block appears at (2, 2), one pixel right and one pixel down.
    const QImage normal = b->surface().copy(1, 1, 183, 27);
    b->Redraw(2, true);
    EXPECT_EQ(b->surface().copy(2, 2, 183, 27), normal);
}

TEST(Redraw, EarlyExits) {
    // A button that was never resized has no surface. Redraw therefore returns before it records
    // the state or draws anything.
    XPCmdButton unsized;
    unsized.Redraw(2, true);
    EXPECT_EQ(unsized.currentState(), 0) << "nothing before the first resize";
    EXPECT_EQ(unsized.drawingCount(), 0);

    ButtonHost host;
    // This button's Hover is off, which the hover expectation below relies on.
    XPCmdButton *b = host.add(10, 10, 40, 20, false);
    // drawingCount counts draws of the picture. The base is taken after construction and the first
    // resize.
    const int drawn = b->drawingCount();
    b->Redraw(1, true);
    // While Hover is off, a hover request draws nothing, whether forced or not, and the state
    // stays 0.
    b->Redraw(1, false);
    EXPECT_EQ(b->drawingCount(), drawn) << "no hover face while Hover is off";
    EXPECT_EQ(b->currentState(), 0);

    // An unforced Redraw with the current state and the same caption is skipped.
    b->Redraw(0, false);
    EXPECT_EQ(b->drawingCount(), drawn) << "same state, same caption";
    b->Redraw(2, false);
    EXPECT_EQ(b->drawingCount(), drawn + 1);
    EXPECT_EQ(b->currentState(), 2);
    b->Redraw(0, true);
    EXPECT_EQ(b->drawingCount(), drawn + 2) << "forced";
    // A paint event only copies the existing surface, so the draw count stays the same.
    b->update();
    QApplication::processEvents();
    EXPECT_EQ(b->drawingCount(), drawn + 2) << "a repaint copies the picture only";
}

TEST(Redraw, OutOfRangeStateLeavesOnlyTheFaceFill) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 30, 12);
    b->setCaption("Xx");
    // State 3 is past the drawn states. Only the face fill happens, with no bevel or caption, yet
    // currentState still records 3.
    b->Redraw(3, true);
    EXPECT_EQ(countColor(*b, QRect(0, 0, 30, 12), kFace), 30 * 12);
    EXPECT_EQ(b->currentState(), 3);
}

TEST(Redraw, OutOfRangeTypeLeavesOnlyTheFaceFill) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 30, 12);
    b->setCaption("Xx");
    // Types 0 and 8 lie outside the drawn types, whether the button is enabled or disabled.
    for (int type : {0, 8}) {
        b->setButtonType(type);
        b->Redraw(0, true);
        EXPECT_EQ(countColor(*b, QRect(0, 0, 30, 12), kFace), 30 * 12) << type;
        b->setButtonEnabled(false);
        EXPECT_EQ(countColor(*b, QRect(0, 0, 30, 12), kFace), 30 * 12) << type;
        b->setButtonEnabled(true);
    }
}

TEST(FocusMark, InvertsEveryOtherPixelOnlyWhenShown) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 20, 12);
    // The focus flag is set even while ShowFocusRect is off.
    b->setFocus();
    ASSERT_TRUE(b->hasFocusFlag());
    // ShowFocusRect off: no mark, and the focus flag survives the drawing.
    EXPECT_EQ(countColor(*b, QRect(1, 1, 18, 10), kFace), 18 * 10);
    EXPECT_TRUE(b->hasFocusFlag());

    // Turning ShowFocusRect on redraws at once. The mark is a dotted outline where every other
    // pixel is XORed with white, starting at its corner: (4, 4) and (6, 4) flip, and (5, 4) does
    // not.
    b->setShowFocusRect(true);
    const ColorRef inverted = 0x00FFFFFF ^ kFace;
    EXPECT_EQ(pixelAt(*b, 4, 4), inverted);
    EXPECT_EQ(pixelAt(*b, 5, 4), kFace);
    EXPECT_EQ(pixelAt(*b, 6, 4), inverted);
    EXPECT_EQ(pixelAt(*b, 15, 7), inverted) << "right column of (4, 4, 16, 8)";
    EXPECT_EQ(pixelAt(*b, 3, 4), kFace);
    EXPECT_EQ(pixelAt(*b, 8, 6), kFace) << "inside is untouched";

    // Losing focus clears the flag and redraws the face without the mark.
    b->clearFocus();
    EXPECT_FALSE(b->hasFocusFlag());
    EXPECT_EQ(pixelAt(*b, 4, 4), kFace);
}

// BuildRegion gives the window shape for a type and size. Each row gives how many of the 20 × 10 =
// 200 pixels that type leaves out. Types 2, 6 and 7, and types 0 and 9 outside the range, cover
// the whole rectangle.
TEST(Region, PixelsLeftOutPerType) {
    struct Row {
        int type;
        int missing;
    };
    for (const Row &row : {Row{1, 4}, Row{2, 0}, Row{3, 12}, Row{4, 12}, Row{5, 2}, Row{6, 0},
                           Row{7, 0}, Row{0, 0}, Row{9, 0}}) {
        const QRegion region = BuildRegion(row.type, 20, 10);
        int count = 0;
        // A QRegion iterates as non-overlapping rectangles, so adding their areas gives the pixel
        // count.
        for (const QRect &r : region) {
            count += r.width() * r.height();
        }
        EXPECT_EQ(count, 200 - row.missing) << "type " << row.type;
    }
    // Type 5 leaves out the bottom-left and top-right corner pixels and keeps the top-left one.
    const QRegion type5 = BuildRegion(5, 20, 10);
    EXPECT_FALSE(type5.contains(QPoint(0, 9)));
    EXPECT_FALSE(type5.contains(QPoint(19, 0)));
    EXPECT_TRUE(type5.contains(QPoint(0, 0)));
    // Type 3 cuts three pixels at the top-left corner and includes (18, 9) and (19, 8) among its
    // cuts at the bottom right. (1, 1) stays inside.
    const QRegion type3 = BuildRegion(3, 20, 10);
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(18, 9), QPoint(19, 8)}) {
        EXPECT_FALSE(type3.contains(p)) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(type3.contains(QPoint(1, 1)));
}

// The mask is built at resize time from the type then in force. Changing the type alone keeps the
// old mask, and the next resize picks up the new type.
TEST(Region, FollowsTheSizeAndKeepsTheOldTypeUntilResized) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 20, 10);
    EXPECT_EQ(b->mask(), BuildRegion(7, 20, 10));
    b->setButtonType(3);
    EXPECT_EQ(b->mask(), BuildRegion(7, 20, 10));
    b->resize(30, 12);
    EXPECT_EQ(b->mask(), BuildRegion(3, 30, 12));
}

}  // namespace

namespace {

// Captions are plain text: one glyph per character, on whole pixels, no ligatures.
TEST(Caption, OneGlyphPerCharacterOnWholePixels) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 186, 30);
    // "office", "flat" and "staff" hold letter pairs that fonts often join into ligatures. Equal
    // glyph and character counts show that no pair was joined.
    for (const QString caption : {"Definition", "office", "flat", "staff", "Normal", "Base64"}) {
        QTextLayout layout(caption, b->surfaceFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            glyphs += run.glyphIndexes().size();
            for (const QPointF position : run.positions()) {
                // Each glyph's x position must be a whole pixel.
                EXPECT_EQ(position.x(), std::round(position.x())) << caption.toStdString();
            }
        }
        EXPECT_EQ(glyphs, caption.size()) << caption.toStdString();
    }
}

// The drawn caption is its characters drawn one by one: "Definition" keeps its i's dot.
TEST(Caption, InkIsThatOfTheSeparateCharacters) {
    ButtonHost host;
    for (const QString caption : {"Base64 Definition", "office", "Normal to Base64"}) {
        // Each caption gets a fresh button, deleted at the end of its pass.
        XPCmdButton *b = host.add(10, 10, 186, 30);
        b->setCaption(caption);
        b->Redraw(0, true);
        const QImage drawn = b->surface();
        // The caption's characters one by one, each at the sum of the advances before it,
        // in the caption's colour on a clear picture.
        QImage expected(drawn.size(), QImage::Format_ARGB32);
        // On a transparent image, only fully opaque pixels count as ink below, so soft glyph edges
        // do not count.
        expected.fill(Qt::transparent);
        const QFont font = b->surfaceFont();
        const QFontMetrics metrics(font);
        QPainter parts(&expected);
        parts.setFont(font);
        parts.setPen(QColor(0x42, 0x42, 0x42));
        // The centred bounding rectangle of the whole caption gives the line's left edge and top.
        // Each character is then drawn on the baseline at ascent below that top.
        const QRect line =
            metrics.boundingRect(QRect(QPoint(0, 0), drawn.size()), Qt::AlignCenter, caption);
        for (qsizetype i = 0; i < caption.size(); ++i) {
            parts.drawText(QPoint(line.left() + metrics.horizontalAdvance(caption.left(i)),
                                  line.top() + metrics.ascent()),
                           QString(caption[i]));
        }
        parts.end();
        // The caption's ink on the face, every pixel of the caption's colour, against the
        // characters' ink; both taken from where their ink begins, so that only the
        // glyphs and their spacing count.
        const auto inkOf = [](const auto &isInk, QSize size) {
            std::vector<QPoint> ink;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 1; x < size.width() - 1; ++x) {
                    if (isInk(x, y)) {
                        ink.emplace_back(x, y);
                    }
                }
            }
            // The corner starts at the image size, so any ink point lowers it.
            QPoint corner(size.width(), size.height());
            for (const QPoint &p : ink) {
                corner = QPoint(std::min(corner.x(), p.x()), std::min(corner.y(), p.y()));
            }
            for (QPoint &p : ink) {
                p -= corner;
            }
            return ink;
        };
        const auto onFace =
            inkOf([&](int x, int y) { return pixelAt(*b, x, y) == 0x00424242; }, drawn.size());
        const auto alone =
            inkOf([&](int x, int y) { return qAlpha(expected.pixel(x, y)) == 255; }, drawn.size());
        EXPECT_FALSE(alone.empty());
        // Both vectors are filled in the same row-by-row scan order, so they compare equal only
        // when they hold exactly the same pixels.
        EXPECT_TRUE(onFace == alone) << caption.toStdString() << ": the ink differs";
        delete b;
    }
}

}  // namespace

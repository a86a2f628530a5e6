// Faces 1 to 6: exact pixels where each face is easy to get wrong.
#include <gtest/gtest.h>

#include "ButtonHost.h"
#include "ButtonPalette.h"
#include "XPCmdButton.h"

using namespace kavrel;
using kavrel::test::ButtonHost;
using kavrel::test::pixelAt;

namespace {

// The program's palette: every colour distinct.
constexpr ColorRef Fc = 0x0085CAFF, Lt = 0x00A4E9FF, Hi = 0x00B4F9FF, Sh = 0x00458ABF,
                   Dk = 0x00000A3F;
// A state outside Redraw's 0 to 2; the test turns it into setButtonEnabled(false) and never passes
// it to Redraw.
constexpr int kDisabled = -1;

// One expected pixel: the button type, the state drawn, a point inside the 20 x 12 button and the
// colour it must have.
struct Probe {
    int type;
    int state;  // 0 normal, 1 hover, 2 pressed, kDisabled
    int x;
    int y;
    ColorRef colour;
};

// GoogleTest calls this to name a failing parameter, so a failure reads as type, state and point
// rather than as raw bytes.
void PrintTo(const Probe &p, std::ostream *os) {
    *os << "type " << p.type << " state " << p.state << " at " << p.x << "," << p.y;
}

// Each Probe in the instantiations below becomes its own test case.
class FaceProbe : public ::testing::TestWithParam<Probe> {};

// A 20 x 12 button without caption in the program's colours.
TEST_P(FaceProbe, PixelHasItsColour) {
    // Each probe builds its own host and button, so no face or state carries over from one probe
    // to the next.
    const Probe &p = GetParam();
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 20, 12);
    b->setButtonType(p.type);
    if (p.state == kDisabled) {
        // No Redraw follows, so the probe relies on this setter to draw the disabled face itself.
        b->setButtonEnabled(false);
    } else {
        b->Redraw(p.state, true);
    }
    // The actual colour is streamed in hex so that it can be compared with the palette constants
    // above.
    EXPECT_EQ(pixelAt(*b, p.x, p.y), p.colour)
        << std::hex << pixelAt(*b, p.x, p.y) << " instead of " << p.colour;
}

// Darker shades of the shadow colour for type 4's hover and pressed bevels; ShadeColor is
// evaluated at run time, so these are plain consts.
const ColorRef soft = ShadeColor(Sh, -16), mid = ShadeColor(Sh, -32), deep = ShadeColor(Sh, -64);
// Type 5's frames are the shadow shaded by -26 and +26; type 6's double frame is the light colour
// shaded by +8.
const ColorRef dark5 = ShadeColor(Sh, -26), light5 = ShadeColor(Sh, 26), L8 = ShadeColor(Lt, 8);

// The first argument prefixes each generated test name, so a failure shows which group it came
// from.
INSTANTIATE_TEST_SUITE_P(
    Types1And2, FaceProbe,
    ::testing::Values(
        // type 1: outline without corners, double bevel, swapped when sunken
        Probe{1, 0, 0, 0, Fc}, Probe{1, 0, 1, 0, Dk}, Probe{1, 0, 0, 1, Dk}, Probe{1, 0, 19, 5, Dk},
        Probe{1, 0, 1, 1, Hi}, Probe{1, 0, 2, 2, Hi}, Probe{1, 0, 18, 1, Sh},
        Probe{1, 0, 17, 2, Sh}, Probe{1, 0, 1, 10, Sh}, Probe{1, 0, 2, 9, Sh},
        Probe{1, 0, 1, 9, Hi}, Probe{1, 0, 3, 3, Fc}, Probe{1, 1, 1, 1, Sh}, Probe{1, 2, 18, 1, Hi},
        Probe{1, 2, 0, 5, Dk}, Probe{1, kDisabled, 1, 1, Hi}, Probe{1, kDisabled, 18, 5, Sh},
        // type 2 (not default): highlight and light frames, dark right and bottom
        Probe{2, 0, 0, 0, Hi}, Probe{2, 0, 18, 0, Hi}, Probe{2, 0, 1, 1, Lt},
        Probe{2, 0, 19, 5, Dk}, Probe{2, 0, 18, 5, Sh}, Probe{2, 0, 5, 11, Dk},
        Probe{2, 0, 5, 10, Sh}, Probe{2, 0, 0, 10, Hi}, Probe{2, 0, 3, 3, Fc},
        Probe{2, 1, 0, 0, Dk}, Probe{2, 1, 1, 1, Sh}, Probe{2, 2, 18, 10, Sh},
        Probe{2, 2, 2, 2, Fc}, Probe{2, kDisabled, 19, 5, Dk}, Probe{2, kDisabled, 1, 1, Lt}));

INSTANTIATE_TEST_SUITE_P(
    Types4To6, FaceProbe,
    ::testing::Values(
        // type 4: light face, dark outline two pixels short, shaded inner bevel
        Probe{4, 0, 0, 0, Fc}, Probe{4, 0, 5, 0, Dk}, Probe{4, 0, 1, 1, Dk}, Probe{4, 0, 5, 5, Lt},
        Probe{4, 0, 5, 2, Hi}, Probe{4, 0, 2, 5, Hi}, Probe{4, 0, 17, 5, Fc}, Probe{4, 0, 5, 9, Fc},
        Probe{4, 0, 18, 5, Sh}, Probe{4, 0, 5, 10, Sh}, Probe{4, 0, 17, 9, Sh},
        Probe{4, 0, 2, 9, Lt}, Probe{4, 0, 17, 2, Lt}, Probe{4, 0, 18, 2, Fc},
        Probe{4, 0, 1, 2, Fc}, Probe{4, 1, 5, 5, soft}, Probe{4, 1, 1, 1, Dk},
        Probe{4, 1, 1, 5, deep}, Probe{4, 1, 2, 5, mid}, Probe{4, 1, 17, 5, Sh},
        Probe{4, 2, 18, 5, soft}, Probe{4, 2, 5, 10, soft}, Probe{4, 2, 18, 9, mid},
        Probe{4, 2, 2, 2, deep}, Probe{4, 2, 1, 9, soft}, Probe{4, kDisabled, 5, 5, Lt},
        Probe{4, kDisabled, 18, 5, Sh},
        // type 5: lighter face, highlight right and bottom, dark frame top and left
        Probe{5, 0, 5, 5, ShadeColor(Fc, 12)}, Probe{5, 0, 5, 0, dark5}, Probe{5, 0, 19, 5, Hi},
        Probe{5, 0, 5, 11, Hi}, Probe{5, 0, 18, 5, dark5}, Probe{5, 0, 1, 10, light5},
        Probe{5, 0, 18, 1, light5}, Probe{5, 0, 19, 0, Fc}, Probe{5, 1, 5, 5, ShadeColor(Sh, 16)},
        Probe{5, 1, 19, 5, Hi}, Probe{5, 2, 5, 11, Hi}, Probe{5, 2, 0, 5, dark5},
        Probe{5, kDisabled, 0, 0, Sh}, Probe{5, kDisabled, 19, 11, Sh},
        Probe{5, kDisabled, 5, 5, Fc},
        // type 6: light double frame, shadow right and bottom
        Probe{6, 0, 0, 0, L8}, Probe{6, 0, 1, 1, L8}, Probe{6, 0, 19, 5, Sh},
        Probe{6, 0, 18, 5, Sh}, Probe{6, 0, 5, 11, Sh}, Probe{6, 0, 5, 10, Sh},
        Probe{6, 0, 5, 5, Fc}, Probe{6, 1, 0, 0, Sh}, Probe{6, 1, 19, 5, L8}, Probe{6, 2, 1, 1, Sh},
        Probe{6, kDisabled, 0, 0, L8}, Probe{6, kDisabled, 18, 5, Sh}));

// Type 3 on a 40 x 30 button whose face colour is (200, 200, 200).
class Type3 : public ::testing::Test {
protected:
    // The face (200, 200, 200) is the base from which the gradient and the highlights in the tests
    // below are derived.
    void SetUp() override {
        button = host.add(10, 10, 40, 30);
        button->setBackColor(0x00C8C8C8);
        button->setButtonType(3);
    }
    ButtonHost host;
    XPCmdButton *button = nullptr;
};

// Fixed colours that do not follow the face; the hover, pressed and disabled tests expect them
// too.
constexpr ColorRef kOutline = rgbRef(0, 60, 115), kCorner = rgbRef(16, 77, 123);

// Each row's red is the base 248 less the truncated product of the single-precision ratio and the
// row; row 1 gives 0.83333331, hence 247.
TEST_F(Type3, NormalGradientRoundsHalvesToEven) {
    button->Redraw(0, true);
    // Gradient base shadeP((200,200,200), +48) = (248, 248, 250).
    EXPECT_EQ(pixelAt(*button, 0, 0), 0x00C8C8C8u) << "row 0 keeps the face";
    EXPECT_EQ(pixelAt(*button, 0, 1), rgbRef(247, 247, 249));
    // The ratio 25/30 is taken in single precision (0.83333331); its products with the
    // rows are rounded as they are: 7.4999998 at row 9 gives 7, not 8.
    EXPECT_EQ(pixelAt(*button, 3, 9), rgbRef(241, 241, 241));
    // Row 15: 12.4999997 gives 12, so 248 - 12 = 236; row 21: 17.4999995 gives 17, so 231.
    EXPECT_EQ(pixelAt(*button, 3, 15), rgbRef(236, 236, 235));
    EXPECT_EQ(pixelAt(*button, 3, 21), rgbRef(231, 231, 228));
    EXPECT_EQ(pixelAt(*button, 0, 29), rgbRef(224, 224, 219)) << "row 29 shaded by -24";
    // The outline runs along the edges, but the pixels one step in from the corners are the
    // separate corner colour.
    EXPECT_EQ(pixelAt(*button, 5, 0), kOutline);
    EXPECT_EQ(pixelAt(*button, 0, 5), kOutline);
    EXPECT_EQ(pixelAt(*button, 1, 1), kCorner);
    EXPECT_EQ(pixelAt(*button, 38, 28), kCorner);
    EXPECT_EQ(pixelAt(*button, 20, 1), rgbRef(255, 255, 255)) << "shadeP(+16)";
    EXPECT_EQ(pixelAt(*button, 20, 28), rgbRef(200, 200, 188)) << "shadeP(-48)";
}

// No Redraw is called here; each setter below must repaint for the rim pixel to change.
TEST_F(Type3, RimShowsWithFocusOrAsDefault) {
    button->setShowFocusRect(true);
    button->setFocus();
    EXPECT_EQ(pixelAt(*button, 20, 1), rgbRef(206, 231, 255));
    EXPECT_EQ(pixelAt(*button, 20, 28), rgbRef(107, 130, 239));
    EXPECT_EQ(pixelAt(*button, 1, 10), rgbRef(140, 174, 231));
    button->clearFocus();
    EXPECT_EQ(pixelAt(*button, 20, 1), rgbRef(255, 255, 255));
    button->setDisplayAsDefault(true);
    EXPECT_EQ(pixelAt(*button, 20, 1), rgbRef(206, 231, 255)) << "default, without focus";
    // With the focus mark switched off the rim goes even for a default button, so both cases
    // depend on setShowFocusRect.
    button->setShowFocusRect(false);
    EXPECT_EQ(pixelAt(*button, 20, 1), rgbRef(255, 255, 255));
}

TEST_F(Type3, HoverPressedAndDisabled) {
    // Hover is enabled first so that state 1 draws the hover face.
    button->setHover(true);
    button->Redraw(1, true);
    EXPECT_EQ(pixelAt(*button, 5, 10), rgbRef(232, 232, 228)) << "white less (23, 23, 27)";
    EXPECT_EQ(pixelAt(*button, 0, 0), kOutline);
    EXPECT_EQ(pixelAt(*button, 1, 1), rgbRef(33, 85, 132));
    EXPECT_EQ(pixelAt(*button, 1, 5), rgbRef(255, 178, 49));
    EXPECT_EQ(pixelAt(*button, 5, 2), rgbRef(255, 219, 140));
    EXPECT_EQ(pixelAt(*button, 5, 28), rgbRef(231, 150, 0));

    // The pressed face gives the inner corner back its fixed colour and fills the top rows darker
    // than the rows below.
    button->Redraw(2, true);
    EXPECT_EQ(pixelAt(*button, 1, 1), kCorner);
    EXPECT_EQ(pixelAt(*button, 5, 1), rgbRef(214, 207, 198));
    EXPECT_EQ(pixelAt(*button, 5, 2), rgbRef(222, 219, 210));
    EXPECT_EQ(pixelAt(*button, 5, 5), rgbRef(231, 231, 222));
    EXPECT_EQ(pixelAt(*button, 5, 26), rgbRef(231, 227, 221));
    EXPECT_EQ(pixelAt(*button, 0, 0), kOutline);

    button->setButtonEnabled(false);
    EXPECT_EQ(pixelAt(*button, 5, 10), rgbRef(235, 235, 242)) << "white less (20, 20, 13)";
    EXPECT_EQ(pixelAt(*button, 1, 5), rgbRef(153, 186, 253));
    EXPECT_EQ(pixelAt(*button, 5, 28), rgbRef(113, 138, 254));
    EXPECT_EQ(pixelAt(*button, 1, 1), kCorner);
}

// Focus alone leaves (4, 4) as plain face; only display as default draws the mark there.
TEST(Type2, DefaultButtonGetsADarkFrameAndTheFocusMark) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 20, 12);
    b->setButtonType(2);
    b->setShowFocusRect(true);
    b->setFocus();
    EXPECT_EQ(pixelAt(*b, 4, 4), Fc) << "no focus mark unless default";
    b->setDisplayAsDefault(true);
    // As default, the dark frame takes the outer ring and the bevel moves one pixel inward: the
    // highlight to (1, 1) and the shadow to column 17.
    EXPECT_EQ(pixelAt(*b, 0, 0), Dk);
    EXPECT_EQ(pixelAt(*b, 19, 11), Dk);
    EXPECT_EQ(pixelAt(*b, 1, 1), Hi);
    EXPECT_EQ(pixelAt(*b, 2, 2), Lt);
    EXPECT_EQ(pixelAt(*b, 18, 5), Dk);
    EXPECT_EQ(pixelAt(*b, 17, 5), Sh);
    // The mark is the face colour inverted against white, not a separate palette colour.
    EXPECT_EQ(pixelAt(*b, 4, 4), 0x00FFFFFF ^ Fc);
}

// A face shows the mark if pixel (6, 4) differs between the same state drawn with and without
// focus.
TEST(FocusMark, OnlyTheFacesThatShowIt) {
    struct Row {
        int type;
        int state;
        bool shown;
    };
    for (const Row &row :
         {Row{1, 0, true}, Row{1, 2, true}, Row{6, 0, true}, Row{6, 1, true}, Row{2, 2, true},
          Row{2, 0, false}, Row{4, 0, false}, Row{4, 2, false}, Row{7, 0, true}, Row{7, 2, true}}) {
        ButtonHost host;
        XPCmdButton *b = host.add(10, 10, 20, 12);
        b->setButtonType(row.type);
        b->setShowFocusRect(true);
        // Hover is turned on so that state 1 is drawn as the hover face.
        b->setHover(true);
        b->setFocus();
        b->Redraw(row.state, true);
        const ColorRef before = pixelAt(*b, 6, 4);
        b->clearFocus();
        b->Redraw(row.state, true);
        EXPECT_EQ(before != pixelAt(*b, 6, 4), row.shown) << row.type << "/" << row.state;
    }
}

// surfaceBold reads the surface's font after drawing: the caption is drawn bold, but the font must
// return to what was set.
TEST(Type5, BoldCaptionFrameAndFontRestored) {
    ButtonHost host;
    XPCmdButton *b = host.add(10, 10, 120, 30);
    b->setButtonType(5);
    b->setCaption("Bold");
    b->setShowFocusRect(true);
    for (int state : {0, 1, 2}) {
        b->Redraw(state, true);
        EXPECT_FALSE(b->surfaceBold()) << "back to the regular Font";
    }
    QFont bold = b->buttonFont();
    bold.setBold(true);
    b->setButtonFont(bold);
    b->setButtonEnabled(false);
    EXPECT_TRUE(b->surfaceBold()) << "back to the bold Font";
    b->setButtonEnabled(true);

    b->setFocus();
    // The frame box is the bold caption's size, centred and widened by 3 pixels on each side and 1
    // above and below; a 30 x 15 text gives left 42, top 6, size 36 x 17.
    const QRect box = [&] {
        QFont f = b->surfaceFont();
        f.setBold(true);
        const QSize text =
            QFontMetrics(f).size(Qt::TextSingleLine | Qt::TextShowMnemonic, b->caption());
        const int left = (120 - text.width()) / 2 - 3;
        const int top = (30 - text.height()) / 2 - 1;
        return QRect(left, top, text.width() + 6, text.height() + 2);
    }();
    const ColorRef frame = rgbRef(153, 153, 204);
    // Points one row inside the box's top-left and bottom-right corners are checked, not the
    // corner pixels themselves.
    EXPECT_EQ(pixelAt(*b, box.left(), box.top() + 1), frame);
    EXPECT_EQ(pixelAt(*b, box.right(), box.bottom() - 1), frame);
    b->clearFocus();
    // Once focus is cleared the button is redrawn and the frame colour is gone.
    EXPECT_NE(pixelAt(*b, box.left(), box.top() + 1), frame);
}

}  // namespace

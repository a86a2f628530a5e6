/*
 * Draws each of the seven button types onto a ButtonSurface as a sequence of fills, frames, lines,
 * pixels and captions. drawEnabledFace and drawDisabledFace dispatch on the type, and the per-type
 * helpers share outline, bevel and corner pieces between states. Later strokes overwrite earlier
 * ones, so the order of calls inside each face decides which colour a shared pixel keeps. A line
 * stops before its end point, and a box excludes its right column and bottom row. A caption drawn
 * without a colour uses the surface's current text colour, which penLine and the coloured caption
 * overload replace.
 */
#include "ButtonFaces.h"

#include <cmath>

namespace kavrel {
namespace {

// Fixed colours used by types 3 and 5 regardless of the palette.
constexpr ColorRef kOutlineBlue = rgbRef(0, 60, 115);
constexpr ColorRef kCornerBlue = rgbRef(16, 77, 123);
constexpr ColorRef kCaptionFrame = rgbRef(153, 153, 204);

// Nearest whole number of ratio * row, halves to even, with the ratio in single precision.
int gradientStep(double ratio, int row) {
    // The product itself is exact in double precision; only the ratio is single.
    const float f = static_cast<float>(ratio);
    // Example: with H = 20 the ratio 25.0 / H is 1.25, exact in single precision. Row 2 gives 2.5,
    // which rounds to 2, and row 6 gives 7.5, which rounds to 8. nearbyint follows the current
    // rounding mode, which is to nearest, ties to even, unless changed.
    return static_cast<int>(std::nearbyint(static_cast<double>(f) * row));
}

// shade moves blue by the same delta as red and green; shadeP moves blue in proportion to its own
// value.
ColorRef shade(ColorRef c, int d) {
    return ShadeColor(c, d);
}
ColorRef shadeP(ColorRef c, int d) {
    return ShadeColor(c, d, true);
}

// Only while focus is shown: the dots invert whatever has already been drawn beneath them, so the
// call comes after the face it marks.
void focusMark(ButtonSurface &s, const FaceInput &in) {
    if (in.focusShown) {
        s.focusMark(in.focusRect);
    }
}

// Draws the caption twice: first in highlight at the offset box, then in shadow at the normal box
// over it. The highlight shows only where the offset moves it out from under the shadow copy.
// Shadow remains the surface's text colour afterwards.
void engravedCaption(ButtonSurface &s, const FaceInput &in) {
    s.caption(in.offsetTextRect, in.caption, in.palette.highlight);
    s.caption(in.textRect, in.caption, in.palette.shadow);
}

// Type 1: a double bevel inside a dark outline with cut corners.
void type1Outline(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ColorRef dk = in.palette.darkShadow;
    // Each edge starts one pixel in from a corner and stops before its end point, so the four
    // corner pixels stay unpainted. BuildRegion cuts exactly those pixels for type 1.
    s.line(1, 0, W - 1, 0, dk);
    s.line(1, H - 1, W - 1, H - 1, dk);
    s.line(0, 1, 0, H - 1, dk);
    s.line(W - 1, 1, W - 1, H - 1, dk);
}

void type1Bevel(ButtonSurface &s, const FaceInput &in, ColorRef frames, ColorRef lines) {
    const int W = in.width, H = in.height;
    // Two frames in one colour, then the right and bottom inner edges redrawn in the other. Called
    // with highlight then shadow for a raised face, reversed for a sunken one.
    s.frame({1, 1, W - 1, H - 1}, frames);
    s.frame({2, 2, W - 2, H - 2}, frames);
    s.line(W - 2, 1, W - 2, H - 1, lines);
    s.line(W - 3, 2, W - 3, H - 1, lines);
    s.line(1, H - 2, W - 1, H - 2, lines);
    s.line(2, H - 3, W - 2, H - 3, lines);
}

void type1(ButtonSurface &s, const FaceInput &in, FaceState state) {
    const ButtonPalette &p = in.palette;
    // Hover and pressed look the same for this type: any state other than Normal takes the offset
    // caption and the reversed bevel.
    if (state == FaceState::Normal) {
        s.caption(in.textRect, in.caption);
        type1Outline(s, in);
        type1Bevel(s, in, p.highlight, p.shadow);
    } else {
        s.caption(in.offsetTextRect, in.caption);
        type1Outline(s, in);
        type1Bevel(s, in, p.shadow, p.highlight);
    }
    focusMark(s, in);
}

// Type 2: the system's own bevel.
void type2Plain(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    // A highlight outer frame, then a light inner frame. Dark shadow and shadow lines then replace
    // their right and bottom edges. The right edge runs to H, so it reaches the bottom-right pixel
    // at H - 1, which the bottom line stops before.
    s.frame({0, 0, W - 1, H - 1}, p.highlight);
    s.frame({1, 1, W - 1, H - 1}, p.light);
    s.line(W - 1, 0, W - 1, H, p.darkShadow);
    s.line(W - 2, 1, W - 2, H - 1, p.shadow);
    s.line(0, H - 1, W - 1, H - 1, p.darkShadow);
    s.line(1, H - 2, W - 2, H - 2, p.shadow);
}

void type2(ButtonSurface &s, const FaceInput &in, FaceState state) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    // Hover and pressed share one sunken look: a dark shadow border with a shadow border inside
    // it, and the caption at the offset box.
    if (state != FaceState::Normal) {
        s.caption(in.offsetTextRect, in.caption);
        s.frame({0, 0, W, H}, p.darkShadow);
        s.frame({1, 1, W - 1, H - 1}, p.shadow);
        focusMark(s, in);
        return;
    }
    s.caption(in.textRect, in.caption);
    // A button that is not the default takes type2Plain and returns before the focus mark, so it
    // never shows one here.
    if (!in.isDefault) {
        type2Plain(s, in);
        return;
    }
    // As the default, the bevel moves one pixel inward. The dark shadow border around the whole
    // face is drawn last, over anything the focus mark inverted on that ring.
    s.frame({1, 1, W - 1, H - 1}, p.highlight);
    s.frame({2, 2, W - 2, H - 2}, p.light);
    s.line(W - 2, 1, W - 2, H - 1, p.darkShadow);
    s.line(W - 3, 2, W - 3, H - 1, p.shadow);
    s.line(1, H - 2, W - 1, H - 2, p.darkShadow);
    s.line(2, H - 3, W - 2, H - 3, p.shadow);
    focusMark(s, in);
    s.frame({0, 0, W, H}, p.darkShadow);
}

// Type 3: a gradient with a blue outline and rounded corners.
void type3Outline(ButtonSurface &s, const FaceInput &in, bool pen) {
    // pen picks penLine, which also leaves the outline blue as the text colour, or line, which
    // keeps the current text colour. Each edge starts two pixels in from its corners. The pixels
    // it skips are either cut by BuildRegion for type 3 or filled by type3Corners.
    const int W = in.width, H = in.height;
    const auto draw = [&](int x1, int y1, int x2, int y2) {
        if (pen) {
            s.penLine(x1, y1, x2, y2, kOutlineBlue);
        } else {
            s.line(x1, y1, x2, y2, kOutlineBlue);
        }
    };
    draw(2, 0, W - 2, 0);
    draw(2, H - 1, W - 2, H - 1);
    draw(0, 2, 0, H - 2);
    draw(W - 1, 2, W - 1, H - 2);
}

void type3Corners(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    s.pixel(1, 1, kCornerBlue);
    s.pixel(1, H - 2, kCornerBlue);
    s.pixel(W - 2, 1, kCornerBlue);
    s.pixel(W - 2, H - 2, kCornerBlue);
}

// gradientBase is the face colour lightened by 48 with proportional blue. It is written back to
// the caller and is also the base of this face's bevel shades.
void type3Normal(ButtonSurface &s, const FaceInput &in, ColorRef &gradientBase) {
    const int W = in.width, H = in.height;
    gradientBase = shadeP(in.palette.face, 48);
    // Row i is darkened by about 25 * i / H. With H = 20, row 6 is darkened by 8 and row 20 by 25.
    // Row 0 is left to the outline. The gradient's penLine calls leave the last row's colour as
    // the text colour, so the palette's text colour is set again before the caption.
    for (int i = 1; i <= H; ++i) {
        s.penLine(0, i, W, i, shadeP(gradientBase, -gradientStep(25.0 / H, i)));
    }
    s.setTextColor(in.palette.text);
    s.caption(in.textRect, in.caption);
    type3Outline(s, in, true);
    type3Corners(s, in);
    // With focus shown, or for a default button whose ShowFocusRect setting is on, an inner rim of
    // fixed colours is drawn. Otherwise a bevel is shaded from gradientBase: darker steps at the
    // bottom and right, lighter ones at the top.
    if (in.focusShown || (in.isDefault && in.showFocusRect)) {
        s.frame({1, 2, W - 1, H - 2}, rgbRef(140, 174, 231));
        s.penLine(2, H - 2, W - 2, H - 2, rgbRef(107, 130, 239));
        s.penLine(2, 1, W - 2, 1, rgbRef(206, 231, 255));
        s.penLine(1, 2, W - 1, 2, rgbRef(189, 215, 247));
        s.penLine(2, 3, 2, H - 3, rgbRef(181, 209, 240));
        s.penLine(W - 3, 3, W - 3, H - 3, rgbRef(181, 209, 240));
    } else {
        s.penLine(2, H - 2, W - 2, H - 2, shadeP(gradientBase, -48));
        s.penLine(1, H - 3, W - 2, H - 3, shadeP(gradientBase, -32));
        s.penLine(W - 2, 2, W - 2, H - 2, shadeP(gradientBase, -36));
        s.penLine(W - 3, 3, W - 3, H - 3, shadeP(gradientBase, -24));
        s.penLine(2, 1, W - 2, 1, shadeP(gradientBase, 16));
        s.penLine(1, 2, W - 2, 2, shadeP(gradientBase, 10));
        s.penLine(1, 2, 1, H - 2, shadeP(gradientBase, -5));
        s.penLine(2, 3, 2, H - 3, shadeP(gradientBase, -10));
    }
}

// Rows from `first` to H fade from white by (g, g, b) with g and b growing per row.
void whiteFade(ButtonSurface &s, const FaceInput &in, int first, double greyTotal,
               double blueTotal) {
    // Each step grows from 0 toward its total at row H. Example: the hover face with H = 20 gives
    // row 10 g = 35 and b = 40, so the row is (220, 220, 215).
    const int W = in.width, H = in.height;
    for (int i = first; i <= H; ++i) {
        const int g = gradientStep(greyTotal / H, i);
        const int b = gradientStep(blueTotal / H, i);
        s.line(0, i, W, i, rgbRef(255 - g, 255 - g, 255 - b));
    }
}

void type3Hover(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    // The fade starts at row 2. The outer frame and the frame inside it then cover rows 0 and 1
    // completely.
    whiteFade(s, in, 2, 70.0, 80.0);
    s.caption(in.textRect, in.caption);
    s.frame({0, 0, W, H}, kOutlineBlue);
    s.frame({1, 1, W - 1, H - 1}, rgbRef(33, 85, 132));
    s.frame({1, 2, W - 1, H - 2}, rgbRef(255, 178, 49));
    s.line(2, H - 2, W - 2, H - 2, rgbRef(231, 150, 0));
    s.line(2, 1, W - 2, 1, rgbRef(255, 243, 206));
    s.line(1, 2, W - 1, 2, rgbRef(255, 219, 140));
    s.line(2, 3, 2, H - 3, rgbRef(255, 199, 90));
    s.line(W - 3, 3, W - 3, H - 3, rgbRef(255, 199, 90));
}

void type3Pressed(ButtonSurface &s, const FaceInput &in) {
    // Three nested tones inside a blue border, with the three rows above the bottom edge redrawn
    // in their own tones. The caption stays at textRect, not the offset box.
    const int W = in.width, H = in.height;
    s.frame({1, 1, W - 1, H - 1}, rgbRef(214, 207, 198));
    s.frame({2, 2, W - 2, H - 2}, rgbRef(222, 219, 210));
    s.fill({3, 3, W - 3, H - 3}, rgbRef(231, 231, 222));
    s.frame({0, 0, W, H}, kOutlineBlue);
    s.line(2, H - 2, W - 2, H - 2, rgbRef(247, 243, 239));
    s.line(2, H - 3, W - 2, H - 3, rgbRef(239, 235, 231));
    s.line(1, H - 4, W - 1, H - 4, rgbRef(231, 227, 221));
    s.caption(in.textRect, in.caption);
    type3Corners(s, in);
}

// The fade starts at row 1 with smaller totals than hover. The outline uses plain line, so the
// shadow colour left by the engraved caption stays the text colour.
void type3Disabled(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    whiteFade(s, in, 1, 60.0, 40.0);
    engravedCaption(s, in);
    type3Outline(s, in, false);
    type3Corners(s, in);
    s.frame({1, 2, W - 1, H - 2}, rgbRef(153, 186, 253));
    s.line(2, H - 2, W - 2, H - 2, rgbRef(113, 138, 254));
    s.line(2, 1, W - 2, 1, rgbRef(208, 234, 255));
    s.line(1, 2, W - 1, 2, rgbRef(191, 217, 250));
}

// Type 4: a light face with a dark outline and a shaded inner bevel.
void type4Outline(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ColorRef dk = in.palette.darkShadow;
    // Like type 3, each edge stops two pixels short of the corners. type4Corners puts a dark
    // shadow pixel on the diagonal, forming the cut corner that BuildRegion's three-pixel cut
    // leaves.
    s.line(2, 0, W - 2, 0, dk);
    s.line(2, H - 1, W - 2, H - 1, dk);
    s.line(0, 2, 0, H - 2, dk);
    s.line(W - 1, 2, W - 1, H - 2, dk);
}

void type4Corners(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ColorRef dk = in.palette.darkShadow;
    s.pixel(1, 1, dk);
    s.pixel(1, H - 2, dk);
    s.pixel(W - 2, 1, dk);
    s.pixel(W - 2, H - 2, dk);
}

// Steps 3 to 8 of the normal face, shared with the disabled face.
void type4NormalEdges(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    type4Outline(s, in);
    type4Corners(s, in);
    // The pixels beside each corner dot take the face colour. Highlight then runs along the inner
    // top and left, face along the inner right and bottom, and shadow along the outer right and
    // bottom. The last four pixels repaint where those runs meet at the bottom-left and top-right.
    s.pixel(1, 2, p.face);
    s.pixel(2, 1, p.face);
    s.line(3, 2, W - 3, 2, p.highlight);
    s.line(2, 2, 2, H - 3, p.highlight);
    s.pixel(3, 3, p.highlight);
    s.line(W - 3, 1, W - 3, H - 3, p.face);
    s.line(1, H - 3, W - 3, H - 3, p.face);
    s.pixel(W - 4, H - 4, p.face);
    s.line(W - 2, 3, W - 2, H - 2, p.shadow);
    s.line(3, H - 2, W - 2, H - 2, p.shadow);
    s.pixel(W - 3, H - 3, p.shadow);
    s.pixel(2, H - 2, p.face);
    s.pixel(2, H - 3, p.light);
    s.pixel(W - 2, 2, p.face);
    s.pixel(W - 3, 2, p.light);
}

void type4(ButtonSurface &s, const FaceInput &in, FaceState state) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    // Normal fills with light over the face colour before the edges. The disabled face repeats
    // this fill with an engraved caption.
    if (state == FaceState::Normal) {
        s.fill({1, 1, W - 1, H - 1}, p.light);
        s.caption(in.textRect, in.caption);
        type4NormalEdges(s, in);
        return;
    }
    // Hover and pressed darken the shadow colour by 64, 32 and 16 for three tones: the deepest for
    // the outer ring and the softest for the fill. With a shadow of (128, 128, 128), deep is (64,
    // 64, 64).
    const ColorRef deep = shade(p.shadow, -64);
    const ColorRef mid = shade(p.shadow, -32);
    const ColorRef soft = shade(p.shadow, -16);
    s.fill({1, 1, W - 1, H - 1}, soft);
    // Light stays the text colour after this caption.
    s.caption(in.offsetTextRect, in.caption, p.light);
    type4Outline(s, in);
    s.frame({1, 1, W - 1, H - 1}, deep);
    s.frame({2, 2, W - 2, H - 2}, mid);
    s.pixel(2, 2, deep);
    s.pixel(3, 3, mid);
    type4Corners(s, in);
    s.line(W - 3, 1, W - 3, H - 3, p.shadow);
    s.line(1, H - 3, W - 2, H - 3, p.shadow);
    s.pixel(W - 4, H - 4, p.shadow);
    s.line(W - 2, 3, W - 2, H - 2, soft);
    s.line(3, H - 2, W - 2, H - 2, soft);
    s.pixel(W - 2, H - 3, mid);
    s.pixel(W - 3, H - 2, mid);
    s.pixel(2, H - 2, mid);
    s.pixel(W - 2, 2, mid);
    s.pixel(2, H - 3, soft);
    s.pixel(1, H - 3, soft);
    s.pixel(W - 3, 2, soft);
    s.pixel(W - 3, 1, soft);
}

// Type 5: a bold caption on a slightly lighter face; it frames the caption for focus.
void type5CaptionFrame(ButtonSurface &s, const FaceInput &in) {
    // Measured with the current, bold font, so the box matches the caption just drawn.
    if (in.focusShown) {
        s.frame(captionFrameBox(in.width, in.height, s.captionSize(in.caption)), kCaptionFrame);
    }
}

void type5(ButtonSurface &s, const FaceInput &in, FaceState state) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    // Bold is set before any caption and set back to the Font property's own setting at the end,
    // so later faces on this surface get the font as configured.
    s.setBold(true);
    if (state == FaceState::Normal) {
        // Two rectangles one pixel apart: highlight offset down and right, then the darker one at
        // the origin over it, so each edge shows a dark line beside a highlight line. The two
        // single pixels sit beside the corners BuildRegion cuts for type 5.
        s.fill({1, 1, W, H}, shade(p.face, 12));
        s.caption(in.textRect, in.caption);
        s.frame({1, 1, W, H}, p.highlight);
        s.frame({0, 0, W - 1, H - 1}, shade(p.shadow, -26));
        s.pixel(1, H - 2, shade(p.shadow, 26));
        s.pixel(W - 2, 1, shade(p.shadow, 26));
    } else {
        // The sunken look fills with the shadow colour lightened by 16. The caption stays at
        // textRect, not the offset box.
        s.fill({1, 1, W - 1, H - 1}, shade(p.shadow, 16));
        s.frame({0, 0, W - 1, H - 1}, shade(p.shadow, -26));
        s.line(W - 1, 1, W - 1, H, p.highlight);
        s.line(1, H - 1, W - 1, H - 1, p.highlight);
        s.caption(in.textRect, in.caption);
    }
    type5CaptionFrame(s, in);
    s.setBold(in.fontBold);
}

// Type 6: a flat face with a light double frame and shadowed right and bottom edges.
void type6Edges(ButtonSurface &s, const FaceInput &in, ColorRef frames, ColorRef edges) {
    const int W = in.width, H = in.height;
    // Both frames are in one colour, then two-pixel right and bottom edges in the other. Normal
    // passes light then shadow; any other state swaps them.
    s.frame({0, 0, W, H}, frames);
    s.frame({1, 1, W - 1, H - 1}, frames);
    s.line(W - 1, 0, W - 1, H, edges);
    s.line(W - 2, 1, W - 2, H - 1, edges);
    s.line(0, H - 1, W, H - 1, edges);
    s.line(1, H - 2, W - 1, H - 2, edges);
}

void type6(ButtonSurface &s, const FaceInput &in, FaceState state) {
    // The frames use the light colour lightened by 8.
    const ColorRef lightEdge = shade(in.palette.light, 8);
    if (state == FaceState::Normal) {
        s.caption(in.textRect, in.caption);
        type6Edges(s, in, lightEdge, in.palette.shadow);
    } else {
        s.caption(in.offsetTextRect, in.caption);
        type6Edges(s, in, in.palette.shadow, lightEdge);
    }
    focusMark(s, in);
}

// Type 7, the program's own: a one-pixel frame, raised when normal, sunken otherwise.
void type7(ButtonSurface &s, const FaceInput &in, FaceState state) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    if (state == FaceState::Normal) {
        s.caption(in.textRect, in.caption);
        s.frame({0, 0, W, H}, p.highlight);
        s.line(W - 1, 0, W - 1, H, p.shadow);
        s.line(0, H - 1, W, H - 1, p.shadow);
    } else {
        s.caption(in.offsetTextRect, in.caption);
        s.frame({0, 0, W, H}, p.shadow);
        s.line(W - 1, 0, W - 1, H, p.highlight);
        s.line(0, H - 1, W - 1, H - 1, p.highlight);
    }
    focusMark(s, in);
}

}  // namespace

// Centres the caption and adds 3 pixels on each side and 1 above and below. Example: width 75,
// height 23 and a caption of 40 by 13 give left 35 / 2 - 3 = 14 and top 5 - 1 = 4, so the box is
// {14, 4, 60, 19}. With an odd difference the extra pixel goes to the right or bottom.
Box captionFrameBox(int width, int height, QSize caption) {
    const int left = (width - caption.width()) / 2 - 3;
    const int top = (height - caption.height()) / 2 - 1;
    return {left, top, left + caption.width() + 6, top + caption.height() + 2};
}

void drawEnabledFace(ButtonSurface &surface, const FaceInput &in, FaceState state,
                     ColorRef &gradientBase) {
    switch (in.buttonType) {
        case 1:
            type1(surface, in, state);
            break;
        case 2:
            type2(surface, in, state);
            break;
        case 3:
            // Only type 3 draws hover apart from pressed. Only its normal face writes
            // gradientBase, so every other type and state leaves the caller's value as it was.
            if (state == FaceState::Normal) {
                type3Normal(surface, in, gradientBase);
            } else if (state == FaceState::Hover) {
                type3Hover(surface, in);
            } else {
                type3Pressed(surface, in);
            }
            break;
        case 4:
            type4(surface, in, state);
            break;
        case 5:
            type5(surface, in, state);
            break;
        case 6:
            type6(surface, in, state);
            break;
        case 7:
            type7(surface, in, state);
            break;
        default:
            break;
    }
}

// Disabled faces reuse each type's normal edges with an engraved or shadow-coloured caption. Type
// 3 has its own disabled face, and type 5 gets a single shadow border.
void drawDisabledFace(ButtonSurface &s, const FaceInput &in) {
    const int W = in.width, H = in.height;
    const ButtonPalette &p = in.palette;
    switch (in.buttonType) {
        case 1:
            engravedCaption(s, in);
            type1Outline(s, in);
            type1Bevel(s, in, p.highlight, p.shadow);
            break;
        case 2:
            engravedCaption(s, in);
            type2Plain(s, in);
            break;
        case 3:
            type3Disabled(s, in);
            break;
        case 4:
            s.fill({1, 1, W - 1, H - 1}, p.light);
            engravedCaption(s, in);
            type4NormalEdges(s, in);
            break;
        // Bold for the caption, then set back to the Font property's own setting, as in the
        // enabled face.
        case 5:
            s.setBold(true);
            s.caption(in.textRect, in.caption, p.shadow);
            s.frame({0, 0, W, H}, p.shadow);
            s.setBold(in.fontBold);
            break;
        case 6:
            s.caption(in.textRect, in.caption, p.shadow);
            type6Edges(s, in, shade(p.light, 8), p.shadow);
            break;
        case 7:
            engravedCaption(s, in);
            s.frame({0, 0, W, H}, p.highlight);
            s.line(W - 1, 0, W - 1, H, p.shadow);
            s.line(0, H - 1, W - 1, H - 1, p.shadow);
            break;
        default:
            break;
    }
}

}  // namespace kavrel

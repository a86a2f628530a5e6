/*
 * Builds a button's six colours from the application palette or from a colour scheme, and shifts
 * colours by a signed delta for the faces' shades. Colours hold red in the low byte, green in the
 * next and blue above it.
 */
#include "ButtonPalette.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace kavrel {

ButtonPalette systemButtonPalette() {
    const QPalette p = QGuiApplication::palette();
    // Fields go in the struct's order. Midlight fills light and Light fills highlight.
    return {fromQColor(p.color(QPalette::Button)), fromQColor(p.color(QPalette::Midlight)),
            fromQColor(p.color(QPalette::Light)),  fromQColor(p.color(QPalette::Dark)),
            fromQColor(p.color(QPalette::Shadow)), fromQColor(p.color(QPalette::ButtonText))};
}

ColorRef ShadeColor(ColorRef colour, int delta, bool proportionalBlue) {
    // Signed arithmetic on the whole value, so a top bit set is shifted like any colour.
    const auto value = static_cast<std::int32_t>(colour);
    // Example: 0x00C08040 (red 64, green 128, blue 192) with delta 48 and proportional blue gives
    // 112, 176 and 192 + 48 = 240. Delta 100 without it clamps blue 292 to 255. Proportional delta
    // -32 on blue 100 moves it by -16.
    int red = (value & 0xFF) + delta;
    int green = ((value / 256) % 256) + delta;
    int blue = (value / 65536) % 256;
    blue += proportionalBlue ? (blue * delta) / 192 : delta;
    const auto clamp = [](int channel) { return std::clamp(channel, 0, 255); };
    return static_cast<ColorRef>(clamp(red) + 256 * clamp(green) + 65536 * clamp(blue));
}

ButtonPalette ComputeSchemeColors(int scheme, ColorRef backColor, ColorRef foreColor,
                                  const ButtonPalette &system) {
    // Scheme 2 keeps backColor as the face and foreColor as the text, and derives the other four
    // by shading backColor.
    switch (scheme) {
        case 2:
            return {backColor,
                    ShadeColor(backColor, 31),
                    ShadeColor(backColor, 47),
                    ShadeColor(backColor, -64),
                    ShadeColor(backColor, -192),
                    foreColor};
        case 3:
            return {0x00C0C0C0, 0x00DFDFDF, 0x00FFFFFF, 0x00808080, 0x00000000, 0x00000000};
        default:
            return system;
    }
}

}  // namespace kavrel

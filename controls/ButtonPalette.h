// The six colours a button paints with, derived from its colour scheme.
#pragma once

#include "ColorRef.h"

namespace kavrel {

struct ButtonPalette {
    ColorRef face;
    ColorRef light;
    ColorRef highlight;
    ColorRef shadow;
    ColorRef darkShadow;
    ColorRef text;
};

// The system's button colours (face, 3-D light, highlight, shadow, dark shadow, text).
ButtonPalette systemButtonPalette();

// Shifts every channel by delta and clamps it to 0..255. With proportional blue the blue
// channel moves by blue * delta / 192 (truncated toward zero) instead.
ColorRef ShadeColor(ColorRef colour, int delta, bool proportionalBlue = false);

// Scheme 2 derives the palette from the back and fore colours, scheme 3 is a fixed grey
// palette, and 1 (or any other value) takes the given system colours.
ButtonPalette ComputeSchemeColors(int scheme, ColorRef backColor, ColorRef foreColor,
                                  const ButtonPalette &system);

}  // namespace kavrel

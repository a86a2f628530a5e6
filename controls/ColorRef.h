// Colours as the program stores them: 32-bit 0x00BBGGRR values, red in the low byte.
// Used by the button and by the windows' definition tables alike.
#pragma once

#include <QColor>
#include <cstdint>

namespace kavrel {

using ColorRef = std::uint32_t;

constexpr ColorRef rgbRef(int red, int green, int blue) {
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr int refRed(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int refGreen(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int refBlue(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The top byte (system-colour marker in window definitions) is ignored here.
inline QColor toQColor(ColorRef c) {
    return QColor(refRed(c), refGreen(c), refBlue(c));
}

inline ColorRef fromQColor(const QColor &c) {
    return rgbRef(c.red(), c.green(), c.blue());
}

}  // namespace kavrel

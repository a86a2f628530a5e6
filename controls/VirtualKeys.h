// Key codes and shift masks in the numbering the program's events carry (the virtual-key
// codes of the window system the program was designed on: Space 32, Left 37, F4 115, ...).
#pragma once

#include <Qt>

namespace kavrel {

namespace vk {
inline constexpr short Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                       Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
                       Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                       F1 = 112, F4 = 115;
}  // namespace vk

// The virtual-key code of a Qt key, or 0 for a key without one.
short virtualKeyCode(int qtKey);

// Shift mask of the program's events: 1 Shift, 2 Ctrl, 4 Alt.
short shiftMask(Qt::KeyboardModifiers modifiers);

// Mouse button of the program's events: 1 left, 2 right, 4 middle, 0 none.
short mouseButtonCode(Qt::MouseButton button);

// The buttons held during a move, as a mask of the codes above.
short mouseButtonsMask(Qt::MouseButtons buttons);

}  // namespace kavrel

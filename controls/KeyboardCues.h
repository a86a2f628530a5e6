// Keyboard cues, as the platform itself shows them: a window hides its focus marks while
// it is used with the mouse, and shows them from the first key that moves the focus (Tab,
// Shift+Tab, an arrow) or asks for an access key (Alt), for as long as it stays open.
#pragma once

class QWidget;

namespace kavrel {

// True once the keyboard was used in the widget's window.
bool keyboardCuesShown(const QWidget *widget);

// Starts watching the program's key presses for that; once is enough, later calls do
// nothing. Every widget of a window that starts showing its cues is repainted.
void watchKeyboardCues();

}  // namespace kavrel

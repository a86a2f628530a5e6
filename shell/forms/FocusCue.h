// A focus mark for controls that show none of their own: a read-only one-line box (no
// caret) and an option button without a caption (no text to frame). Like the buttons',
// it shows only once the keyboard is used in the window: a dotted rectangle at the
// control's edge, in its text colour.
#pragma once

class QWidget;

namespace kavrel::forms {

void addFocusCue(QWidget *control);

}  // namespace kavrel::forms

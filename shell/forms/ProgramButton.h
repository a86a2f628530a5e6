// The settings every button of the program shares.
#pragma once

class XPCmdButton;

namespace kavrel::forms {

// Type 7, colour scheme 2 in (255, 202, 133) with (66, 66, 66) text, hover with a bold
// caption and without widening, no focus rectangle, Tahoma 8.25 pt.
void applyProgramButtonLook(XPCmdButton &button);

}  // namespace kavrel::forms

/*
 * Gives an XPCmdButton the program's shared look, hover behaviour and font in one call, so every
 * button is set up the same way.
 */
#include "forms/ProgramButton.h"

#include "ProgramFont.h"
#include "XPCmdButton.h"

namespace kavrel::forms {

void applyProgramButtonLook(XPCmdButton &button) {
    button.setButtonType(7);
    button.setColorScheme(2);
    button.setBackColor(0x0085CAFF);
    button.setForeColor(0x00424242);
    button.setHover(true);
    button.setHoverResize(false);
    button.setHoverFontBold(true);
    button.setShowFocusRect(false);
    button.setButtonEnabled(true);
    button.setButtonFont(programFont());
}

}  // namespace kavrel::forms

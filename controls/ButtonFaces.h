// The seven faces of XPCmdButton, each in its normal, hover, pressed and disabled look,
// drawn over a surface already filled with the face colour.
#pragma once

#include <QString>

#include "ButtonPalette.h"
#include "ButtonSurface.h"

namespace kavrel {

struct FaceInput {
    int buttonType;
    ButtonPalette palette;
    QString caption;
    int width;
    int height;
    Box textRect;
    Box offsetTextRect;
    Box focusRect;
    bool focusShown;     // the control has the focus and shows it
    bool showFocusRect;  // the ShowFocusRect setting itself (type 3 shows a default rim)
    bool isDefault;      // the container shows the control as its default button
    bool fontBold;       // the Font property's own bold setting (type 5 returns to it)
};

enum class FaceState { Normal = 0, Hover = 1, Pressed = 2 };

// Draws the enabled face for a state. Types outside 1 to 7 draw nothing. Type 3's normal
// face sets gradientBase, the top colour of its gradient.
void drawEnabledFace(ButtonSurface &surface, const FaceInput &in, FaceState state,
                     ColorRef &gradientBase);

void drawDisabledFace(ButtonSurface &surface, const FaceInput &in);

// Type 5 frames its caption instead of drawing the focus mark.
Box captionFrameBox(int width, int height, QSize caption);

}  // namespace kavrel

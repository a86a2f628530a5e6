// Windows defined as data: a table of controls in twips, read like a layout table, built
// into Qt widgets by one small routine. Handlers are connected by the window afterwards.
#pragma once

#include <QString>
#include <span>

#include "ColorRef.h"

class QWidget;

namespace kavrel::forms {

// 15 twips to the pixel, the usual setting the windows were laid out at.
constexpr int twipsToPixels(int twips) {
    return twips / 15;
}

enum class Kind { Label, CommandButton };

struct ControlDef {
    const char *name;  // objectName, e.g. "cmdEncode"
    Kind kind;
    const char *caption;  // "&" marks a button's access key
    int left, top;        // twips
    int width, height;    // twips
    ColorRef foreColor = 0;
    bool autoSize = false;  // labels: grow to the text, never wrap
};

struct WindowDef {
    const char *caption;
    int clientWidth, clientHeight;  // twips
    const char *backgroundPicture;  // a resource path, drawn from the top left corner
};

// Sizes the window and gives it its caption, font and background picture.
void applyWindowDef(QWidget *window, const WindowDef &def);

// Creates the controls as children of the window, named as the table names them.
void buildControls(QWidget *window, std::span<const ControlDef> controls);

}  // namespace kavrel::forms

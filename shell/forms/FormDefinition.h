// Windows defined as data: a table of controls in twips, read like a layout table, built
// into Qt widgets by one small routine. Handlers are connected by the window afterwards.
#pragma once

#include <QLabel>
#include <QString>
#include <span>

#include "ColorRef.h"

class QWidget;

namespace kavrel::forms {

// The labels of the tables: plain text laid out in the program's lines (see ProgramFont),
// as the windows were drawn; rich text as QLabel lays it out.
class Label : public QLabel {
public:
    Label(const QString &text, QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isPlain() const;
};

// 15 twips to the pixel, the usual setting the windows were laid out at.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Rounds towards minus infinity, so that a position moving in even steps keeps its pace
// when it crosses zero instead of resting on pixel 0.
constexpr int twipsToPixelsDown(int twips) {
    const int pixels = twips / kTwipsPerPixel;
    return twips % kTwipsPerPixel < 0 ? pixels - 1 : pixels;
}

enum class Kind {
    Label,          // transparent text
    LinkLabel,      // a forms::LinkLabel: a label that reads as a link, clicked and hovered
    CommandButton,  // an XPCmdButton with the program's button settings
    PictureBox,     // a panel with a picture that clips the controls inside it
    Browser,        // a read-only rich-text browser (QTextBrowser)
    Timer,          // a QTimer, stopped; not a widget
    OptionButton,   // a radio button; those of one parent form one group
    LineBox,        // a one-line text box without border or length limit (QLineEdit)
    TextBox,        // a multi-line text box without border, with both scroll bars
    View,           // a widget the window makes itself (ControlDef::make), coloured as a
                    // text box and hidden until the window shows it
};

// System colours as the tables write them (0x80000000 + the colour's index); the forms
// layer takes them from the palette.
constexpr ColorRef kSystemWindowText = 0x80000008;
constexpr ColorRef kSystemButtonText = 0x80000012;
// Picture boxes: no background of their own; the window's picture shows through, joined to
// the pixel at every scale.
constexpr ColorRef kSeeThrough = 0xFFFFFFFF;

struct ControlDef {
    const char *name;  // objectName, e.g. "cmdEncode" or "lblUrlDev(2)" for an array
    Kind kind;
    const char *caption;  // "&" marks a button's access key
    int left, top;        // twips, within the parent
    int width, height;    // twips
    ColorRef foreColor = 0;
    bool autoSize = false;                        // labels: grow to the text, never wrap
    const char *parent = nullptr;                 // the containing control's name; none: the window
    const char *picture = nullptr;                // picture boxes: a resource path
    ColorRef backColor = 0x00FFFFFF;              // picture boxes, option buttons and text boxes
    bool centred = false;                         // labels: every line centred
    int tab = -1;                                 // position in the window's tab order, 0 first
    bool readOnly = false;                        // text boxes: the user cannot type into it
    bool selected = false;                        // option buttons: the one chosen at opening
    bool enabled = true;                          // buttons
    QWidget *(*make)(QWidget *parent) = nullptr;  // views: makes the widget
    // What assistive technology says of the control, where its caption does not say it
    // all ("Paste Url" for a button captioned "Paste"), and what it does.
    const char *accessibleName = nullptr;
    const char *description = nullptr;
};

struct WindowDef {
    const char *name;  // objectName, e.g. "frmENCODE"
    const char *caption;
    const char *backgroundPicture;  // a resource path, drawn from the top left corner
    // Every window of the program has the same client area.
    int clientWidth = 7815;  // twips
    int clientHeight = 3765;
};

// Names and sizes the window and gives it its caption, font and background picture.
// Marks it as one of the program's own windows.
void applyWindowDef(QWidget *window, const WindowDef &def);

// True for a window that applyWindowDef made, false for dialogs such as file dialogs and
// message boxes.
bool isProgramWindow(const QWidget *window);

// Creates the controls as children of the window (or of the control the table names as
// their parent, which must come earlier in the table: a parent that is not there stops
// the program), named as the table names them, and chains the tab order as the tab
// positions say.
void buildControls(QWidget *window, std::span<const ControlDef> controls);

}  // namespace kavrel::forms

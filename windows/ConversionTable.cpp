/*
 * Builds the fixed control layout at fixed positions. The ConversionDef fills in only the
 * per-window names, the convert caption and three inks. The Browse, Paste, Copy, View and Close
 * buttons, the labels and the status line keep literal names, which the window code looks up by
 * name. So renaming any of them here breaks those lookups. Each row shares one top (the File row
 * is 270/315, Url 720/765, Text 1170/1215), and its label "lblMisc(i)" gives its caption to option
 * i and its box.
 */
#include "ConversionTable.h"

namespace kavrel {

using forms::ControlDef;
using forms::Kind;

namespace {

// The background shared by all three option buttons.
constexpr ColorRef kOptionBack = 0x00EFF8FF;
// The text colour of the three row labels and the status line.
constexpr ColorRef kInk = 0x00424242;

}  // namespace

// The list must hold exactly kConversionControls entries: more will not compile, and fewer leave
// value-initialised controls at the end. Tab order comes from each control's .tab, not its place
// in the list, so the read-only File box, at 12, is reached last. Copy and View start disabled,
// and the File option starts selected.
std::array<ControlDef, kConversionControls> conversionControls(const ConversionDef &def) {
    // A layout table reads best with each control on its own lines, as written.
    // clang-format off
    return {{
        {.name = def.options[0], .kind = Kind::OptionButton, .caption = "", .left = 585,
         .top = 315, .width = 195, .height = 195, .foreColor = def.firstOptionInk,
         .backColor = kOptionBack, .tab = 0, .selected = true},
        {.name = def.fileBox, .kind = Kind::LineBox, .caption = "", .left = 945, .top = 270,
         .width = 5550, .height = 240, .foreColor = def.fileInk, .backColor = 0x005CB7FF,
         .tab = 12, .readOnly = true},
        {.name = def.options[1], .kind = Kind::OptionButton, .caption = "", .left = 585,
         .top = 765, .width = 195, .height = 195, .foreColor = forms::kSystemWindowText,
         .backColor = kOptionBack, .tab = 2},
        {.name = def.urlBox, .kind = Kind::LineBox, .caption = "", .left = 945, .top = 720,
         .width = 5550, .height = 240, .foreColor = def.boxInk, .backColor = 0x007FC6FF,
         .tab = 3},
        {.name = def.options[2], .kind = Kind::OptionButton, .caption = "", .left = 585,
         .top = 1215, .width = 195, .height = 195, .foreColor = forms::kSystemWindowText,
         .backColor = kOptionBack, .tab = 5},
        {.name = def.textBox, .kind = Kind::TextBox, .caption = "", .left = 945, .top = 1170,
         .width = 5550, .height = 1410, .foreColor = def.boxInk, .backColor = 0x007FC6FF,
         .tab = 6},
        {.name = "cmdBrowse", .kind = Kind::CommandButton, .caption = "Browse", .left = 6660,
         .top = 270, .width = 915, .height = 240, .tab = 1},
        {.name = "cmdUrlPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
         .top = 720, .width = 915, .height = 240, .tab = 4, .accessibleName = "Paste Url",
         .description = "Puts the clipboard's text into the Url box"},
        {.name = "cmdTextPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
         .top = 1170, .width = 915, .height = 1410, .tab = 7, .accessibleName = "Paste Text",
         .description = "Puts the clipboard's text into the Text box"},
        {.name = def.convertButton, .kind = Kind::CommandButton, .caption = def.convertCaption,
         .left = 945, .top = 3105, .width = 1410, .height = 510, .tab = 8},
        {.name = "cmdCopy", .kind = Kind::CommandButton, .caption = "Copy to Clipboard",
         .left = 2520, .top = 3105, .width = 1680, .height = 510, .tab = 9, .enabled = false},
        {.name = "cmdView", .kind = Kind::CommandButton, .caption = "View Decoded Result",
         .left = 4365, .top = 3105, .width = 2130, .height = 510, .tab = 10, .enabled = false},
        {.name = "cmdClose", .kind = Kind::CommandButton, .caption = "Close", .left = 6750,
         .top = 3105, .width = 915, .height = 510, .tab = 11},
        {.name = "lblMisc(0)", .kind = Kind::Label, .caption = "File", .left = 195, .top = 315,
         .width = 240, .height = 195, .foreColor = kInk, .autoSize = true},
        {.name = "lblMisc(1)", .kind = Kind::Label, .caption = "Url", .left = 195, .top = 765,
         .width = 195, .height = 195, .foreColor = kInk, .autoSize = true},
        {.name = "lblMisc(2)", .kind = Kind::Label, .caption = "Text", .left = 195, .top = 1215,
         .width = 330, .height = 195, .foreColor = kInk, .autoSize = true},
        {.name = "lblStatus", .kind = Kind::Label, .caption = "Waithing for input...",
         .left = 945, .top = 2655, .width = 5550, .height = 240, .foreColor = kInk},
    }};
    // clang-format on
}

}  // namespace kavrel

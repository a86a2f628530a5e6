#include "frmENCODE.h"

#include "OutputNames.h"
#include "ProgramResult.h"
#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "forms/OwnedWindow.h"
#include "modCMDLG.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{"Encode (Normal to Base64)", 7815, 3765, ":/pictures/window.jpg"};

constexpr ColorRef kOptionBack = 0x00EFF8FF;
constexpr ColorRef kInk = 0x00424242;

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "optEncode(0)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 315,
     .width = 195, .height = 195, .foreColor = forms::kSystemWindowText, .backColor = kOptionBack,
     .tab = 0, .selected = true},
    {.name = "txtEncFile", .kind = Kind::LineBox, .caption = "", .left = 945, .top = 270,
     .width = 5550, .height = 240, .foreColor = forms::kSystemWindowText,
     .backColor = 0x005CB7FF, .tab = 12, .readOnly = true},
    {.name = "optEncode(1)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 765,
     .width = 195, .height = 195, .foreColor = forms::kSystemWindowText, .backColor = kOptionBack,
     .tab = 2},
    {.name = "txtEncUrl", .kind = Kind::LineBox, .caption = "", .left = 945, .top = 720,
     .width = 5550, .height = 240, .foreColor = forms::kSystemWindowText,
     .backColor = 0x007FC6FF, .tab = 3},
    {.name = "optEncode(2)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 1215,
     .width = 195, .height = 195, .foreColor = forms::kSystemWindowText, .backColor = kOptionBack,
     .tab = 5},
    {.name = "txtEncText", .kind = Kind::TextBox, .caption = "", .left = 945, .top = 1170,
     .width = 5550, .height = 1410, .foreColor = forms::kSystemWindowText,
     .backColor = 0x007FC6FF, .tab = 6},
    {.name = "cmdBrowse", .kind = Kind::CommandButton, .caption = "Browse", .left = 6660,
     .top = 270, .width = 915, .height = 240, .tab = 1},
    {.name = "cmdUrlPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
     .top = 720, .width = 915, .height = 240, .tab = 4},
    {.name = "cmdTextPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
     .top = 1170, .width = 915, .height = 1410, .tab = 7},
    {.name = "cmdEncode", .kind = Kind::CommandButton, .caption = "Encode", .left = 945,
     .top = 3105, .width = 1410, .height = 510, .tab = 8},
    {.name = "cmdCopy", .kind = Kind::CommandButton, .caption = "Copy to Clipboard", .left = 2520,
     .top = 3105, .width = 1680, .height = 510, .tab = 9, .enabled = false},
    {.name = "cmdView", .kind = Kind::CommandButton, .caption = "View Decoded Result",
     .left = 4365, .top = 3105, .width = 2130, .height = 510, .tab = 10, .enabled = false},
    {.name = "cmdClose", .kind = Kind::CommandButton, .caption = "Close", .left = 6750,
     .top = 3105, .width = 915, .height = 510, .tab = 11},
    {.name = "lblMisc(0)", .kind = Kind::Label, .caption = "File", .left = 225, .top = 315,
     .width = 240, .height = 195, .foreColor = kInk, .autoSize = true},
    {.name = "lblMisc(1)", .kind = Kind::Label, .caption = "Url", .left = 225, .top = 765,
     .width = 195, .height = 195, .foreColor = kInk, .autoSize = true},
    {.name = "lblMisc(2)", .kind = Kind::Label, .caption = "Text", .left = 225, .top = 1215,
     .width = 330, .height = 195, .foreColor = kInk, .autoSize = true},
    {.name = "lblStatus", .kind = Kind::Label, .caption = "Waithing for input...", .left = 945,
     .top = 2655, .width = 5550, .height = 240, .foreColor = kInk},
};
// clang-format on

const ConversionNames kNames{
    .options = "optEncode",
    .fileBox = "txtEncFile",
    .urlBox = "txtEncUrl",
    .textBox = "txtEncText",
    .convertButton = "cmdEncode",
    .fileSuccess = "FILE successfully Encoded as: ",
    .fileFailure = "FILE Encoding failed!",
    .urlSuccess = "URL successfully Encoded!",
    .urlFailure = "URL Encoding failed!",
    .textSuccess = "TEXT successfully Encoded!",
    .textFailure = "TEXT Encoding failed!",
};

constexpr qsizetype kShortestPastedText = 4;
constexpr qsizetype kShortestCopy = 2;

}  // namespace

frmENCODE::frmENCODE(QWidget *owner) : ConversionWindow(owner, kWindow, kControls, kNames) {
    setObjectName(QStringLiteral("frmENCODE"));
    registerProgramWindow(ProgramWindow::Encode, this);
    Form_Load();
    forms::centreOnOwner(this);
}

frmENCODE::~frmENCODE() = default;

void frmENCODE::Form_Load() {
    setWindowTitle(QStringLiteral("Encode (Normal to Base64)"));
    SetIcon(this, QStringLiteral("AAA"), false);
    stResult.clear();
    modCMDLG::InstallDialogHook();
}

QString frmENCODE::browseForInput() {
    return modCMDLG::ShowOpenDialog(QStringLiteral("Select File to Encode..."),
                                    QStringLiteral("All Files (*.*)|*.*"), QString());
}

QString frmENCODE::chooseOutput(const QString &inputPath) {
    return modCMDLG::ShowSaveDialog(QStringLiteral("Save Encoded File As..."),
                                    QStringLiteral("Base64 Encoded Files (*.b64)|*.b64"),
                                    QStringLiteral(".b64"), encodedFileName(inputPath));
}

bool frmENCODE::convertFile(const QString &inputPath, const QString &outputPath) {
    return objBase64().EncodeFile(inputPath, outputPath, true);
}

QString frmENCODE::convertText(const QString &text, bool &ok) {
    QString encoded = objBase64().Encode(text);
    ok = objBase64().IsEncSuccess();
    return encoded;
}

// An address is anything that mentions "http"; a text needs four characters.
bool frmENCODE::acceptsPaste(Source box, const QString &text) {
    if (box == Source::Url) {
        return text.contains(QLatin1String("http"), Qt::CaseInsensitive);
    }
    return text.size() >= kShortestPastedText;
}

qsizetype frmENCODE::shortestCopy() const {
    return kShortestCopy;
}

#include "frmDECODE.h"

#include "OutputNames.h"
#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "forms/OwnedWindow.h"
#include "modCMDLG.h"
#include "modPATH.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{"Decode (Base64 to Normal)", 7815, 3765, ":/pictures/window.jpg"};

constexpr ColorRef kOptionBack = 0x00EFF8FF;
constexpr ColorRef kInk = 0x00424242;
constexpr ColorRef kCream = 0x00EFF8FF;

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "optDecode(0)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 315,
     .width = 195, .height = 195, .foreColor = forms::kSystemButtonText, .backColor = kOptionBack,
     .tab = 0, .selected = true},
    {.name = "txtDecFile", .kind = Kind::LineBox, .caption = "", .left = 945, .top = 270,
     .width = 5550, .height = 240, .foreColor = kCream, .backColor = 0x005CB7FF, .tab = 12,
     .readOnly = true},
    {.name = "optDecode(1)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 765,
     .width = 195, .height = 195, .foreColor = forms::kSystemWindowText, .backColor = kOptionBack,
     .tab = 2},
    {.name = "txtDecUrl", .kind = Kind::LineBox, .caption = "", .left = 945, .top = 720,
     .width = 5550, .height = 240, .foreColor = kInk, .backColor = 0x007FC6FF, .tab = 3},
    {.name = "optDecode(2)", .kind = Kind::OptionButton, .caption = "", .left = 585, .top = 1215,
     .width = 195, .height = 195, .foreColor = forms::kSystemWindowText, .backColor = kOptionBack,
     .tab = 5},
    {.name = "txtDecText", .kind = Kind::TextBox, .caption = "", .left = 945, .top = 1170,
     .width = 5550, .height = 1410, .foreColor = kInk, .backColor = 0x007FC6FF, .tab = 6},
    {.name = "cmdBrowse", .kind = Kind::CommandButton, .caption = "Browse", .left = 6660,
     .top = 270, .width = 915, .height = 240, .tab = 1},
    {.name = "cmdUrlPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
     .top = 720, .width = 915, .height = 240, .tab = 4},
    {.name = "cmdTextPaste", .kind = Kind::CommandButton, .caption = "Paste", .left = 6660,
     .top = 1170, .width = 915, .height = 1410, .tab = 7},
    {.name = "cmdDecode", .kind = Kind::CommandButton, .caption = "Decode", .left = 945,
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
    .options = "optDecode",
    .fileBox = "txtDecFile",
    .urlBox = "txtDecUrl",
    .textBox = "txtDecText",
    .convertButton = "cmdDecode",
    .fileSuccess = "FILE successfully Decoded as: ",
    .fileFailure = "FILE Decoding failed!",
    .urlSuccess = "URL successfully Decoded!",
    .urlFailure = "URL Decoding failed!",
    .textSuccess = "TEXT successfully Decoded!",
    .textFailure = "TEXT Decoding failed!",
};

// A decoded result of a single character is worth copying too.
constexpr qsizetype kShortestCopy = 1;

}  // namespace

frmDECODE::frmDECODE(QWidget *owner) : ConversionWindow(owner, kWindow, kControls, kNames) {
    setObjectName(QStringLiteral("frmDECODE"));
    registerProgramWindow(ProgramWindow::Decode, this);
    Form_Load();
    forms::centreOnOwner(this);
}

frmDECODE::~frmDECODE() = default;

// The kept result stays: Copy and View start disabled, so it cannot be reached from here.
void frmDECODE::Form_Load() {
    setWindowTitle(QStringLiteral("Decode (Base64 to Normal)"));
    SetIcon(this, QStringLiteral("AAA"), false);
    modCMDLG::InstallDialogHook();
}

QString frmDECODE::browseForInput() {
    return modCMDLG::ShowOpenDialog(QStringLiteral("Select File to Decode..."),
                                    QStringLiteral("Base64 Encoded Files (*.b64)|*.b64"),
                                    QStringLiteral("*.b64"));
}

// The dialog proposes the input's own name; the written file loses every ".b64".
QString frmDECODE::chooseOutput(const QString &inputPath) {
    return decodedOutputPath(modCMDLG::ShowSaveDialog(QStringLiteral("Save Decoded File As..."),
                                                      QStringLiteral("All Files (*.*)|*.*"),
                                                      QString(), modPATH::GetFileName(inputPath)));
}

bool frmDECODE::convertFile(const QString &inputPath, const QString &outputPath) {
    return objBase64().DecodeFile(inputPath, outputPath, true);
}

QString frmDECODE::convertText(const QString &text, bool &ok) {
    QString decoded = objBase64().Decode(text);
    ok = objBase64().IsDecSuccess();
    return decoded;
}

// Only what the engine calls Base64 is pasted, into either box.
bool frmDECODE::acceptsPaste(Source, const QString &text) {
    return objBase64().IsBase64(text);
}

qsizetype frmDECODE::shortestCopy() const {
    return kShortestCopy;
}

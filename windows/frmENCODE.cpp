/*
 * Fills in the Encode window's part of a ConversionWindow: the table of control names, captions
 * and status words it is built from, the Open and Save dialogs for a file, background work that
 * encodes a file with a shared engine, and the text conversion. A text conversion's note waits in
 * m_textNote until conversionNote takes it, which leaves it empty again.
 */
#include "frmENCODE.h"

#include <utility>

#include "OutputNames.h"
#include "ProgramResult.h"
#include "modCMDLG.h"

using namespace kavrel;

namespace {

// Everything the shared window needs to know about Encode: its control names, captions, inks and
// the status words for each source.
const ConversionDef kDefinition{
    .window = {.name = "frmENCODE",
               .caption = "Encode (Normal to Base64)",
               .backgroundPicture = ":/pictures/window.jpg"},
    .slot = ProgramWindow::Encode,
    .options = {"optEncode(0)", "optEncode(1)", "optEncode(2)"},
    .fileBox = "txtEncFile",
    .urlBox = "txtEncUrl",
    .textBox = "txtEncText",
    .convertButton = "cmdEncode",
    .convertCaption = "Encode",
    .firstOptionInk = forms::kSystemWindowText,
    .fileInk = forms::kSystemWindowText,
    .boxInk = forms::kSystemWindowText,
    .fileSuccess = "FILE successfully Encoded as: ",
    .fileFailure = "FILE Encoding failed!",
    .urlSuccess = "URL successfully Encoded!",
    .urlFailure = "URL Encoding failed!",
    .textSuccess = "TEXT successfully Encoded!",
    .textFailure = "TEXT Encoding failed!",
    .fileBusy = "FILE Encoding... ",
};

// Used by refusedPaste: "abc" (3 characters) is refused, "abcd" passes.
constexpr qsizetype kShortestPastedText = 4;
// The value shortestCopy reports to the base window.
constexpr qsizetype kShortestCopy = 2;

}  // namespace

frmENCODE::frmENCODE(QWidget *owner) : ConversionWindow(owner, kDefinition) {
    Form_Load();
}

frmENCODE::~frmENCODE() = default;

void frmENCODE::Form_Load() {
    clearResult();
    // InstallDialogHook keeps a single hook, so opening this window again adds none.
    modCMDLG::InstallDialogHook();
}

QString frmENCODE::browseForInput() {
    return modCMDLG::ShowOpenDialog(QStringLiteral("Select File to Encode..."),
                                    QStringLiteral("All Files (*.*)|*.*"), QString());
}

QString frmENCODE::chooseOutput(const QString &inputPath) {
    // No writtenPath is passed, so the replace question concerns the chosen path itself; suffixOf
    // turns ".b64" into "b64".
    return modCMDLG::ShowSaveDialog(QStringLiteral("Save Encoded File As..."),
                                    QStringLiteral("Base64 Encoded Files (*.b64)|*.b64"),
                                    QStringLiteral(".b64"), encodedFileName(inputPath));
}

kavrel::BackgroundJob::Work frmENCODE::fileWork(const QString &inputPath,
                                                const QString &outputPath) {
    // The work holds its own share of the engine and copies of both paths, so it never reads the
    // window's members while it runs.
    return [engine = sharedBase64(), inputPath, outputPath](const BackgroundJob::Control &job) {
        return engine->EncodeFile(inputPath, outputPath, true, job.progress, job.publish);
    };
}

QString frmENCODE::convertText(const QString &text, bool &ok) {
    // Success and note are read from the same engine right after Encode, before another conversion
    // can replace them.
    QString encoded = objBase64().Encode(text);
    ok = objBase64().IsEncSuccess();
    m_textNote = objBase64().EncodeNote();
    return encoded;
}

// What a text's encoding has to say (a text encoded as UTF-8); a file's says nothing.
QString frmENCODE::conversionNote() {
    // The note is handed over once: a second call, or one after a file conversion, returns an
    // empty string.
    return std::exchange(m_textNote, QString());
}

// An address is anything that mentions "http"; a text needs four characters.
QString frmENCODE::refusedPaste(Source box, const QString &text) {
    if (box == Source::Url) {
        return text.contains(QLatin1String("http"), Qt::CaseInsensitive)
                   ? QString()
                   : QStringLiteral(
                         "Not pasted: the clipboard's text is no web address "
                         "(it does not mention \"http\").");
    }
    return text.size() >= kShortestPastedText
               ? QString()
               : QStringLiteral("Not pasted: the clipboard holds fewer than four characters.");
}

qsizetype frmENCODE::shortestCopy() const {
    return kShortestCopy;
}

#include "frmDECODE.h"

#include "OutputNames.h"
#include "modCMDLG.h"
#include "modPATH.h"

using namespace kavrel;

namespace {

constexpr ColorRef kCream = 0x00EFF8FF;
constexpr ColorRef kInk = 0x00424242;

const ConversionDef kDefinition{
    .window = {.name = "frmDECODE",
               .caption = "Decode (Base64 to Normal)",
               .backgroundPicture = ":/pictures/window.jpg"},
    .slot = ProgramWindow::Decode,
    .options = {"optDecode(0)", "optDecode(1)", "optDecode(2)"},
    .fileBox = "txtDecFile",
    .urlBox = "txtDecUrl",
    .textBox = "txtDecText",
    .convertButton = "cmdDecode",
    .convertCaption = "Decode",
    .firstOptionInk = forms::kSystemButtonText,
    .fileInk = kCream,
    .boxInk = kInk,
    .fileSuccess = "FILE successfully Decoded as: ",
    .fileFailure = "FILE Decoding failed!",
    .urlSuccess = "URL successfully Decoded!",
    .urlFailure = "URL Decoding failed!",
    .textSuccess = "TEXT successfully Decoded!",
    .textFailure = "TEXT Decoding failed!",
    .fileBusy = "FILE Decoding... ",
    .fileProblem = "FILE Decoded, with a problem, as: ",
    .urlProblem = "URL Decoded, with a problem!",
    .textProblem = "TEXT Decoded, with a problem!",
};

// A decoded result of a single character is worth copying too.
constexpr qsizetype kShortestCopy = 1;

}  // namespace

frmDECODE::frmDECODE(QWidget *owner) : ConversionWindow(owner, kDefinition) {
    Form_Load();
}

frmDECODE::~frmDECODE() = default;

// The kept result stays: Copy and View start disabled, so it cannot be reached from here.
void frmDECODE::Form_Load() {
    modCMDLG::InstallDialogHook();
}

QString frmDECODE::browseForInput() {
    return modCMDLG::ShowOpenDialog(QStringLiteral("Select File to Decode..."),
                                    QStringLiteral("Base64 Encoded Files (*.b64)|*.b64"),
                                    QStringLiteral("*.b64"));
}

// The dialog proposes the input's own name; the written file loses every ".b64", and the
// question before replacing is about that file.
QString frmDECODE::chooseOutput(const QString &inputPath) {
    return decodedOutputPath(modCMDLG::ShowSaveDialog(
        QStringLiteral("Save Decoded File As..."), QStringLiteral("All Files (*.*)|*.*"), QString(),
        modPATH::GetFileName(inputPath), decodedOutputPath));
}

kavrel::BackgroundJob::Work frmDECODE::fileWork(const QString &inputPath,
                                                const QString &outputPath) {
    return [engine = sharedBase64(), inputPath, outputPath](const BackgroundJob::Control &job) {
        return engine->DecodeFile(inputPath, outputPath, true, job.progress, job.publish);
    };
}

QString frmDECODE::convertText(const QString &text, bool &ok) {
    QString decoded = objBase64().Decode(text);
    ok = objBase64().IsDecSuccess();
    return decoded;
}

// Only what the engine can decode is pasted, into either box: Base64 in either alphabet,
// a data: URI, a PEM block, a token.
QString frmDECODE::refusedPaste(Source, const QString &text) {
    return objBase64().IsDecodable(text)
               ? QString()
               : QStringLiteral("Not pasted: the clipboard's text is not Base64.");
}

qsizetype frmDECODE::shortestCopy() const {
    return kShortestCopy;
}

// Why a decode failed, or what it decoded with, where the engine can tell.
QString frmDECODE::conversionNote() {
    return objBase64().DecodeExplanation();
}

// The decoded bytes go with the text result, for the viewer's byte views.
QByteArray frmDECODE::resultBytes() {
    return objBase64().TakeDecodedBytes();
}

QString frmDECODE::resultMediaType() {
    return objBase64().DecodedMediaType();
}

bool frmDECODE::convertedWithProblem() {
    return objBase64().DecodedWithProblem();
}

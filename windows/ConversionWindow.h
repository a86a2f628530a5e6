// What the Encode and Decode windows share: three sources (a file, a one-line Url box, a
// multi-line Text box) chosen by option buttons or by focus, a conversion button that
// converts the chosen source, the kept result with Copy and View, the status line, the
// dialog hook while the window is open, and files dropped onto the window.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "ConversionTable.h"
#include "clsBASE64.h"
#include "forms/OwnedWindow.h"
#include "work/BackgroundJob.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class XPCmdButton;

namespace kavrel {

class SourceText;

enum class Source { File = 0, Url = 1, Text = 2 };

class ConversionWindow : public forms::OwnedWindow {
    Q_OBJECT

public:
    ~ConversionWindow() override;

    // The text a box holds as the user gave it; a pasted text exactly as pasted, also
    // where the box shows only a preview of it.
    QString boxText(Source source) const;

    // True while a file conversion runs; the window answers meanwhile.
    bool isConverting() const { return m_job->isRunning(); }

protected:
    ConversionWindow(QWidget *owner, const ConversionDef &def);

    // The window's codec, made when first needed and released on closing; a file
    // conversion still running shares it until it ends.
    clsBASE64 &objBase64();
    std::shared_ptr<clsBASE64> sharedBase64();

    // The file source's steps that differ: the file chosen by Browse, the output path
    // chosen for an input, the conversion of one file into another (run on a thread of
    // its own, so it shares what it uses).
    virtual QString browseForInput() = 0;
    virtual QString chooseOutput(const QString &inputPath) = 0;
    virtual BackgroundJob::Work fileWork(const QString &inputPath, const QString &outputPath) = 0;
    // The text sources' conversion; ok tells whether it succeeded.
    virtual QString convertText(const QString &text, bool &ok) = 0;
    // Why a clipboard text is not pasted into the Url or the Text box, for the status
    // line's note; empty when it is.
    virtual QString refusedPaste(Source box, const QString &text) = 0;
    // The shortest kept result that Copy puts on the clipboard.
    virtual qsizetype shortestCopy() const = 0;
    // What the last conversion has to say beyond the status line (why it failed, what it
    // converted with), for the status line's tooltip; empty when nothing.
    virtual QString conversionNote() { return QString(); }
    // The bytes behind the last successful text conversion's result, when it has any,
    // and the media type its text named for them.
    virtual QByteArray resultBytes() { return QByteArray(); }
    virtual QString resultMediaType() { return QString(); }
    // Whether the last conversion let through something its note names.
    virtual bool convertedWithProblem() { return false; }

    void Form_QueryUnload(bool &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void opt_Click();
    void selectSource(Source source);
    void cmdBrowse_Click();
    void paste(Source box);
    void cmdConvert_Click();
    void convertFileSource();
    void showFileProgress(int percent, quint64 bytesRead);
    void fileConverted(bool written);
    void setConverting(bool converting);
    void setStatus(const QString &text, const QString &note = QString());
    void convertTextSource(Source source, const char *success, const char *problem,
                           const char *failure);
    void cmdCopy_Click();
    void cmdView_Click();
    void lblStatus_Click();
    void setBoxText(Source box, const QString &text);
    void setResultButtons(bool enabled);
    XPCmdButton *button(const char *name) const;

    const ConversionDef &m_def;
    std::shared_ptr<clsBASE64> m_objBase64;
    std::array<QRadioButton *, 3> m_options{};
    QLineEdit *m_fileBox = nullptr;
    QLineEdit *m_urlBox = nullptr;
    QPlainTextEdit *m_textBox = nullptr;
    QLabel *m_status = nullptr;
    XPCmdButton *m_copy = nullptr;
    XPCmdButton *m_view = nullptr;
    // The Url and Text boxes' whole texts, of any length.
    SourceText *m_urlText = nullptr;
    SourceText *m_textText = nullptr;
    // The file conversion under way, and the output it writes.
    BackgroundJob *m_job = nullptr;
    QString m_outputPath;
    // The buttons a running file conversion switched off, to switch on again after it.
    std::vector<XPCmdButton *> m_switchedOff;
};

}  // namespace kavrel

// What the Encode and Decode windows share: three sources (a file, a one-line Url box, a
// multi-line Text box) chosen by option buttons or by focus, a conversion button that
// converts the chosen source, the kept result with Copy and View, the status line, the
// dialog hook while the window is open, and files dropped onto the window.
#pragma once

#include <array>
#include <memory>

#include "ConversionTable.h"
#include "clsBASE64.h"
#include "forms/OwnedWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class XPCmdButton;

namespace kavrel {

class BoxFiller;

enum class Source { File = 0, Url = 1, Text = 2 };

class ConversionWindow : public forms::OwnedWindow {
    Q_OBJECT

public:
    ~ConversionWindow() override;

    // The text a box holds as the user gave it; a pasted text exactly as pasted.
    QString boxText(Source source) const;

protected:
    ConversionWindow(QWidget *owner, const ConversionDef &def);

    // The window's codec, made when first needed and released on closing.
    clsBASE64 &objBase64();

    // The file source's steps that differ: the file chosen by Browse, the output path
    // chosen for an input, the conversion of one file into another.
    virtual QString browseForInput() = 0;
    virtual QString chooseOutput(const QString &inputPath) = 0;
    virtual bool convertFile(const QString &inputPath, const QString &outputPath) = 0;
    // The text sources' conversion; ok tells whether it succeeded.
    virtual QString convertText(const QString &text, bool &ok) = 0;
    // Whether a clipboard text is pasted into the Url or the Text box.
    virtual bool acceptsPaste(Source box, const QString &text) = 0;
    // The shortest kept result that Copy puts on the clipboard.
    virtual qsizetype shortestCopy() const = 0;

    void Form_QueryUnload() override;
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
    void convertTextSource(Source source, const char *success, const char *failure);
    void cmdCopy_Click();
    void cmdView_Click();
    void lblStatus_Click();
    void setBoxText(Source box, const QString &text);
    void setResultButtons(bool enabled);
    XPCmdButton *button(const char *name) const;

    const ConversionDef &m_def;
    std::unique_ptr<clsBASE64> m_objBase64;
    std::array<QRadioButton *, 3> m_options{};
    QLineEdit *m_fileBox = nullptr;
    QLineEdit *m_urlBox = nullptr;
    QPlainTextEdit *m_textBox = nullptr;
    QLabel *m_status = nullptr;
    XPCmdButton *m_copy = nullptr;
    XPCmdButton *m_view = nullptr;
    // Pastes into the Text box, which gives back a pasted text exactly as pasted while
    // the box holds it unchanged.
    BoxFiller *m_textFiller = nullptr;
};

}  // namespace kavrel

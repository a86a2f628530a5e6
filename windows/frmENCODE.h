// frmENCODE: turns a file, a web address or a text into Base64. A file is encoded into a
// new file named in the Save dialog; an address or a text is kept as the result, to
// view or copy.
#pragma once

#include "ConversionWindow.h"

class frmENCODE : public kavrel::ConversionWindow {
    Q_OBJECT

public:
    // Builds the window afresh, modal and centred on its owner.
    explicit frmENCODE(QWidget *owner);
    ~frmENCODE() override;

protected:
    QString browseForInput() override;
    QString chooseOutput(const QString &inputPath) override;
    kavrel::BackgroundJob::Work fileWork(const QString &inputPath,
                                         const QString &outputPath) override;
    QString convertText(const QString &text, bool &ok) override;
    QString refusedPaste(kavrel::Source box, const QString &text) override;
    qsizetype shortestCopy() const override;
    QString conversionNote() override;

private:
    void Form_Load();

    QString m_textNote;  // the last text conversion's note, until the status shows it
};

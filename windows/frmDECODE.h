// frmDECODE: turns Base64 from a file, the one-line box or the text box back into plain
// data. A file is decoded into a file named in the Save dialog (without its ".b64");
// the boxes' results are kept, to view or copy.
#pragma once

#include "ConversionWindow.h"

class frmDECODE : public kavrel::ConversionWindow {
    Q_OBJECT

public:
    // Builds the window afresh, modal and centred on its owner.
    explicit frmDECODE(QWidget *owner);
    ~frmDECODE() override;

protected:
    QString browseForInput() override;
    QString chooseOutput(const QString &inputPath) override;
    kavrel::BackgroundJob::Work fileWork(const QString &inputPath,
                                         const QString &outputPath) override;
    QString convertText(const QString &text, bool &ok) override;
    QString refusedPaste(kavrel::Source box, const QString &text) override;
    qsizetype shortestCopy() const override;
    QString conversionNote() override;
    QByteArray resultBytes() override;
    QString resultMediaType() override;
    bool convertedWithProblem() override;

private:
    void Form_Load();
};

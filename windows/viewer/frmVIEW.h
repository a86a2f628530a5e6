// frmVIEW: the result viewer. Shows the kept result (stResult) read-only, to read, select
// and copy from; Escape or Close closes it. An encoded result copies in other forms too
// (one line, URL-safe, a data: URI), from the text's context menu.
#pragma once

#include <optional>
#include <vector>

#include "boxes/TextPreview.h"
#include "forms/OwnedWindow.h"

class QMenu;
class QPlainTextEdit;

namespace kavrel {
class ViewFiller;
class ByteViews;
}  // namespace kavrel

class frmVIEW : public kavrel::forms::OwnedWindow {
    Q_OBJECT

public:
    // Builds the window, modal and centred on its owner, with the kept result in it.
    explicit frmVIEW(QWidget *owner);
    ~frmVIEW() override;

    // True once the whole result is in the box.
    bool isFilled() const;

    // The views of a decoded result's bytes.
    kavrel::ByteViews &byteViews() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_QueryUnload(bool &cancel) override;

private:
    void Form_Load();
    void copySelection() const;
    // Puts a text into the box in place of the one there.
    void showText(const QString &text);
    void fillBox();
    void addEncodedCopies(QMenu *menu);

    QPlainTextEdit *m_view;  // txtView
    // The text the box shows: the result as it was when the window loaded, or its bytes
    // read in another encoding.
    QString m_text;
    bool m_mayBeEncoded = false;             // the result has no bytes of its own
    std::optional<bool> m_encoded;           // and is Base64 text: found when first asked
    kavrel::ViewFiller *m_filler = nullptr;  // made at the first showing
    kavrel::ByteViews *m_byteViews = nullptr;
    // Where the box shows a line break the result does not have: very long lines are
    // shown broken, and copied whole.
    std::vector<qsizetype> m_addedBreaks;
    // What the box shows of a result too long to show whole.
    kavrel::TextPreview m_preview;
};

// The text of a source box (the one-line Url box or the multi-line Text box), kept by the
// window as data: exactly as it was pasted, dropped or typed, CR LF and all, of any
// length. A text the box can edit in place is shown whole and edited there; a longer one
// (a line or the whole too long to lay out at every paint) is shown as a read-only
// preview of its start and end, with a tooltip that says so, and is replaced as a whole:
// pasted over, deleted, undone. Undo and redo never lose text: the box's own undo takes
// back its edits, and the text's own takes back each replacement whole.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

#include "BoxEditKeys.h"
#include "TextPreview.h"

class QLineEdit;
class QPlainTextEdit;
class QDropEvent;

namespace kavrel {

class SourceText : public QObject {
public:
    explicit SourceText(QLineEdit *box);
    explicit SourceText(QPlainTextEdit *box);

    // Replaces the whole text, as one step that undo takes back; the cursor goes to the
    // start.
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    // True when the text is too long to edit in the box, which shows its preview.
    bool isHeld() const { return m_held; }

    // Runs one of the box's edits as its keys and menu do.
    void edit(BoxEdit what);

    // Called when text comes into the box without its focus having come first (a drop, a
    // middle-click into a window that was not active): the window then chooses the box's
    // source, as a click or a paste does.
    void setOnArrival(std::function<void()> arrived) { m_arrived = std::move(arrived); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SourceText(QWidget *box, QLineEdit *line, QPlainTextEdit *multi);

    BoxLines lines() const;
    void replace(QString text, qsizetype cursor);
    void show(qsizetype cursor);
    void restore(std::vector<QString> &from, std::vector<QString> &to);
    void insertAt(qsizetype start, qsizetype end, const QString &inserted);
    void removeSelection();
    void copySelection() const;
    void boxChanged(int position, int removed, int added);
    void lineChanged(const QString &text);
    bool keepBreaksApart(qsizetype seam);
    void checkFits();
    void showMenu(QPoint globalPos);
    void pasteSelectionAt(QPoint at);

    // The box's selection in its own positions; start == end: the cursor.
    std::pair<qsizetype, qsizetype> selection() const;
    bool everythingSelected() const;
    qsizetype offsetOf(qsizetype position, bool closesSelection) const;
    qsizetype positionOf(qsizetype offset) const;
    void setCursor(qsizetype position);
    bool boxCanUndo() const;
    bool boxCanRedo() const;

    void dropText(QDropEvent *drop);

    std::function<void()> m_arrived;
    QWidget *m_box;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QString m_text;
    bool m_held = false;
    TextPreview m_preview;   // while held
    bool m_showing = false;  // the box's changes now are this object's own
    bool m_checkQueued = false;
    std::vector<QString> m_undo;  // the texts replaced, last one last
    std::vector<QString> m_redo;
    struct Removed {
        qsizetype offset;
        QString text;  // as it stood in the text
    };
    std::vector<Removed> m_removed;  // the box's own removals, last one last
};

}  // namespace kavrel

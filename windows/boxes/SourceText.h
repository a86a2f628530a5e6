// The text of a source box (the one-line Url box or the multi-line Text box), kept by the
// window as data: exactly as it was pasted, dropped or typed, CR LF and all, of any
// length. A text the box can edit in place is shown whole and edited there; a longer one
// (a line or the whole too long to lay out at every paint) is shown as a read-only
// preview of its start and end, with a tooltip that says so, and is replaced as a whole:
// pasted over, deleted, undone. The kept text is the only truth: the box only shows it,
// every edit (the box's own typing, a paste, a drop, a middle-click, a replacement) is
// made to it and recorded in its one history, and undo and redo go through that history
// alone, so they never lose text nor take back only what the box shows.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "BoxEditKeys.h"
#include "EditHistory.h"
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
    void applyRecorded(const TextEdit &edit);
    qsizetype change(qsizetype start, qsizetype end, const QString &added, EditKind kind,
                     bool shownByBox);
    bool keepBreaksApart(qsizetype seam);
    void showChange(const QString &before, qsizetype cursor);
    void show(qsizetype cursor);
    static EditKind kindOf(qsizetype removedPositions, const QString &added);
    void insertAt(qsizetype start, qsizetype end, const QString &inserted);
    void removeSelection();
    void copySelection() const;
    void boxChanged(int position, int removed, int added);
    void lineChanged(const QString &text);
    void checkFits();
    void showMenu(QPoint globalPos);
    void pasteSelectionAt(QPoint at);

    // The box's selection in its own positions; start == end: the cursor.
    std::pair<qsizetype, qsizetype> selection() const;
    bool everythingSelected() const;
    qsizetype offsetOf(qsizetype position, bool closesSelection) const;
    qsizetype positionOf(qsizetype offset) const;
    void setCursor(qsizetype position);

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
    EditHistory m_history;
};

}  // namespace kavrel

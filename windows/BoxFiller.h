// Puts a long text into a multi-line box piece by piece: the first piece at once, the rest
// from the event loop, so the window shows, scrolls and answers keys while it fills. The
// box is read-only while it fills, so that nothing typed gets between the pieces, and
// Ctrl+End there follows the end as it grows.
//
// A box lays each line out whole at every paint, so a text with a very long line is shown
// up to some way into that line; the rest waits out of sight, unchanged, behind what the
// box shows. Edits in the box change what it shows; replacing everything replaces the
// whole text, and copying everything copies the whole text.
#pragma once

#include <QObject>
#include <QString>

#include "BoxEditKeys.h"

class QPlainTextEdit;

namespace kavrel {

class BoxFiller : public QObject {
public:
    explicit BoxFiller(QPlainTextEdit *box);

    // Replaces the box's text with this one (a fill under way stops). Afterwards the box
    // counts as unmodified.
    void fill(const QString &text);

    // True when the box holds all it shows of the last fill.
    bool isFilled() const { return m_at >= m_shown; }

    // True while the box holds the last fill's text and nothing else: filling, or filled
    // and unchanged since. The whole text is then text(), exactly as given; the box itself
    // would give CR LF back as LF.
    bool holdsLastFill() const { return !m_changedSinceFill; }
    const QString &text() const { return m_text; }

    // The box's whole text: the last fill as given while it holds that unchanged;
    // otherwise the box's own text (line breaks as LF) and what waits behind it.
    QString wholeText() const;

    // True when part of the text is out of sight.
    bool showsPart() const { return !m_rest.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Follow { None, Move, Select };

    void fillNextPiece();
    void finish();
    void queueNextPiece();
    void boxChanged(int position, int removed, int added);
    void edit(BoxEdit what);
    bool everythingSelected() const;
    QString boxOwnText() const;
    void noteShownPart();

    QPlainTextEdit *m_box;
    QString m_text;
    QString m_rest;         // the part of m_text out of sight
    qsizetype m_shown = 0;  // how much of m_text the box shows when filled
    qsizetype m_at = 0;     // how much of m_text the box holds
    bool m_wasReadOnly = false;
    bool m_hadUndo = true;
    quint64 m_fill = 0;      // which fill a queued piece belongs to
    bool m_filling = false;  // the box's changes now are the filler's own
    bool m_changedSinceFill = true;
    Follow m_follow = Follow::None;
};

}  // namespace kavrel

// Puts a long text into a multi-line box piece by piece: the first piece at once, the rest
// from the event loop, so the window shows, scrolls and answers keys while it fills. The
// box is read-only while it fills, so that nothing typed gets between the pieces.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace kavrel {

class BoxFiller : public QObject {
public:
    explicit BoxFiller(QPlainTextEdit *box);

    // Replaces the box's text with this one (a fill under way stops). Afterwards the box
    // counts as unmodified.
    void fill(const QString &text);

    // True when the box holds the whole text of the last fill.
    bool isFilled() const { return m_at >= m_text.size(); }

    // True while the box holds the last fill's text and nothing else: filling, or filled
    // and unchanged since. The text is then text(), exactly as given; the box itself would
    // give CR LF back as LF.
    bool holdsLastFill() const { return !m_changedSinceFill; }
    const QString &text() const { return m_text; }

private:
    void fillNextPiece();
    void finish();

    QPlainTextEdit *m_box;
    QString m_text;
    qsizetype m_at = 0;  // how much of m_text the box holds
    bool m_wasReadOnly = false;
    bool m_hadUndo = true;
    quint64 m_fill = 0;      // which fill a queued piece belongs to
    bool m_filling = false;  // the box's changes now are the filler's own
    bool m_changedSinceFill = true;
};

}  // namespace kavrel

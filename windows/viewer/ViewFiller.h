// Puts a long text into the viewer's read-only box piece by piece: the first piece at
// once, the rest from the event loop, so the window shows, scrolls and answers keys while
// it fills; Ctrl+End meanwhile follows the end as it grows.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace kavrel {

class ViewFiller : public QObject {
public:
    explicit ViewFiller(QPlainTextEdit *box);

    // Replaces the box's text with this one (a fill under way stops).
    void fill(const QString &text);

    // True when the box holds all of the last fill.
    bool isFilled() const { return m_at >= m_text.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Follow { None, Move, Select };

    void fillNextPiece();
    void queueNextPiece();

    QPlainTextEdit *m_box;
    QString m_text;
    qsizetype m_at = 0;  // how much of m_text the box holds
    quint64 m_fill = 0;  // which fill a queued piece belongs to
    Follow m_follow = Follow::None;
};

}  // namespace kavrel

#include "BoxFiller.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "TextPieces.h"

namespace kavrel {
namespace {

// Characters of the first piece and of each later one: tens of milliseconds each.
constexpr qsizetype kFirstPiece = 256 * 1024;
constexpr qsizetype kLaterPiece = 1024 * 1024;

}  // namespace

BoxFiller::BoxFiller(QPlainTextEdit *box) : QObject(box), m_box(box) {
    connect(box->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_filling) {
            m_changedSinceFill = true;
        }
    });
}

void BoxFiller::fill(const QString &text) {
    if (!isFilled()) {
        finish();  // the earlier fill ends here, unfinished
    }
    ++m_fill;
    m_text = text;
    m_wasReadOnly = m_box->isReadOnly();
    QTextDocument *document = m_box->document();
    m_hadUndo = document->isUndoRedoEnabled();
    m_at = nextPieceEnd(m_text, 0, kFirstPiece);
    m_filling = true;
    m_box->setPlainText(m_text.left(m_at));
    m_filling = false;
    m_changedSinceFill = false;
    if (isFilled()) {
        document->setModified(false);
        return;
    }
    // Nothing to undo piece by piece, and nothing typed between the pieces.
    document->setUndoRedoEnabled(false);
    if (!m_wasReadOnly) {
        m_box->setReadOnly(true);
    }
    QTimer::singleShot(0, this, [this, fill = m_fill] {
        if (fill == m_fill) {
            fillNextPiece();
        }
    });
}

void BoxFiller::fillNextPiece() {
    const qsizetype end = nextPieceEnd(m_text, m_at, kLaterPiece);
    // A cursor of its own at the end: the user's cursor and scroll position stay.
    QTextCursor tail(m_box->document());
    tail.movePosition(QTextCursor::End);
    m_filling = true;
    tail.insertText(m_text.mid(m_at, end - m_at));
    m_filling = false;
    m_at = end;
    if (isFilled()) {
        finish();
        return;
    }
    QTimer::singleShot(0, this, [this, fill = m_fill] {
        if (fill == m_fill) {
            fillNextPiece();
        }
    });
}

void BoxFiller::finish() {
    // Only what fill changed goes back: setting a box read-only anew would drop the
    // keyboard selection a read-only box may have been given.
    if (!m_wasReadOnly) {
        m_box->setReadOnly(false);
    }
    m_box->document()->setUndoRedoEnabled(m_hadUndo);
    m_box->document()->setModified(false);
}

}  // namespace kavrel

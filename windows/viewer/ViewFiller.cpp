#include "ViewFiller.h"

#include <QKeyEvent>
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

ViewFiller::ViewFiller(QPlainTextEdit *box) : QObject(box), m_box(box) {
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
}

void ViewFiller::fill(const QString &text) {
    ++m_fill;
    m_follow = Follow::None;
    m_text = text;
    m_at = nextPieceEnd(m_text, 0, kFirstPiece);
    m_box->setPlainText(m_text.left(m_at));
    if (!isFilled()) {
        queueNextPiece();
    }
}

void ViewFiller::queueNextPiece() {
    QTimer::singleShot(0, this, [this, fill = m_fill] {
        if (fill == m_fill) {
            fillNextPiece();
        }
    });
}

void ViewFiller::fillNextPiece() {
    const qsizetype end = nextPieceEnd(m_text, m_at, kLaterPiece);
    // A cursor of its own at the end: the user's cursor and scroll position stay.
    QTextCursor tail(m_box->document());
    tail.movePosition(QTextCursor::End);
    tail.insertText(m_text.mid(m_at, end - m_at));
    m_at = end;
    if (m_follow != Follow::None) {
        // Ctrl+End asked for the end, which has moved on.
        QTextCursor cursor = m_box->textCursor();
        cursor.movePosition(QTextCursor::End, m_follow == Follow::Select ? QTextCursor::KeepAnchor
                                                                         : QTextCursor::MoveAnchor);
        m_box->setTextCursor(cursor);
        m_box->ensureCursorVisible();
    }
    if (isFilled()) {
        m_follow = Follow::None;
        m_text = QString();  // the box holds it now
        m_at = 0;
        return;
    }
    queueNextPiece();
}

bool ViewFiller::eventFilter(QObject *watched, QEvent *event) {
    if (!isFilled() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::MoveToEndOfDocument)) {
            m_follow = Follow::Move;
        } else if (key->matches(QKeySequence::SelectEndOfDocument)) {
            m_follow = Follow::Select;
        } else if (key->key() < Qt::Key_Shift || key->key() > Qt::Key_ScrollLock) {
            m_follow = Follow::None;  // any other key but a modifier alone
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_follow = Follow::None;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavrel

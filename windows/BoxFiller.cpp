#include "BoxFiller.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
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
    connect(box->document(), &QTextDocument::contentsChange, this, &BoxFiller::boxChanged);
    // Keys come to the box, the mouse and its menu to the box's viewport.
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
}

void BoxFiller::fill(const QString &text) {
    if (!isFilled()) {
        finish();  // the earlier fill ends here, unfinished
    }
    ++m_fill;
    m_follow = Follow::None;
    m_text = text;
    m_shown = shownLength(m_text);
    m_rest = m_text.mid(m_shown);
    m_wasReadOnly = m_box->isReadOnly();
    QTextDocument *document = m_box->document();
    m_hadUndo = document->isUndoRedoEnabled();
    m_at = std::min(nextPieceEnd(m_text, 0, kFirstPiece), m_shown);
    m_filling = true;
    m_box->setPlainText(m_text.left(m_at));
    m_filling = false;
    m_changedSinceFill = false;
    noteShownPart();
    if (isFilled()) {
        document->setModified(false);
        return;
    }
    // Nothing to undo piece by piece, and nothing typed between the pieces.
    document->setUndoRedoEnabled(false);
    if (!m_wasReadOnly) {
        m_box->setReadOnly(true);
    }
    queueNextPiece();
}

void BoxFiller::queueNextPiece() {
    QTimer::singleShot(0, this, [this, fill = m_fill] {
        if (fill == m_fill) {
            fillNextPiece();
        }
    });
}

void BoxFiller::fillNextPiece() {
    const qsizetype end = std::min(nextPieceEnd(m_text, m_at, kLaterPiece), m_shown);
    // A cursor of its own at the end: the user's cursor and scroll position stay.
    QTextCursor tail(m_box->document());
    tail.movePosition(QTextCursor::End);
    m_filling = true;
    tail.insertText(m_text.mid(m_at, end - m_at));
    m_filling = false;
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
        finish();
        return;
    }
    queueNextPiece();
}

void BoxFiller::finish() {
    m_follow = Follow::None;
    // Only what fill changed goes back: setting a box read-only anew would drop the
    // keyboard selection a read-only box may have been given.
    if (!m_wasReadOnly) {
        m_box->setReadOnly(false);
    }
    m_box->document()->setUndoRedoEnabled(m_hadUndo);
    m_box->document()->setModified(false);
}

void BoxFiller::boxChanged(int position, int removed, int added) {
    if (m_filling) {
        return;
    }
    m_changedSinceFill = true;
    // Everything the box showed was replaced (select all, then type, delete, cut or
    // drop): so is what waited behind it. The document's last block separator is never
    // part of a change.
    const int before = m_box->document()->characterCount() - added + removed;
    if (!m_rest.isEmpty() && position == 0 && removed >= before - 1) {
        m_rest.clear();
        noteShownPart();
    }
}

QString BoxFiller::boxOwnText() const {
    // The raw text keeps non-breaking spaces, which the plain-text view turns into blanks.
    QString text = m_box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString BoxFiller::wholeText() const {
    if (holdsLastFill()) {
        return m_text;
    }
    return boxOwnText() + m_rest;
}

bool BoxFiller::everythingSelected() const {
    const QTextCursor cursor = m_box->textCursor();
    return cursor.hasSelection() && cursor.selectionStart() == 0 &&
           cursor.selectionEnd() >= m_box->document()->characterCount() - 1;
}

void BoxFiller::edit(BoxEdit what) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (what == BoxEdit::Paste) {
        if (m_box->isReadOnly()) {
            return;
        }
        const QString pasted = clipboard->text();
        if (everythingSelected() || m_box->document()->isEmpty()) {
            fill(pasted);
            m_box->moveCursor(QTextCursor::End);
            return;
        }
        const QTextCursor cursor = m_box->textCursor();
        const QString own = boxOwnText();
        fill(own.left(cursor.selectionStart()) + pasted + own.mid(cursor.selectionEnd()) + m_rest);
        return;
    }
    if (!everythingSelected() || m_rest.isEmpty()) {
        what == BoxEdit::Copy ? m_box->copy() : m_box->cut();
        return;
    }
    clipboard->setText(wholeText());
    if (what == BoxEdit::Cut && !m_box->isReadOnly()) {
        fill(QString());
    }
}

bool BoxFiller::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!isFilled()) {
                if (key->matches(QKeySequence::MoveToEndOfDocument)) {
                    m_follow = Follow::Move;
                } else if (key->matches(QKeySequence::SelectEndOfDocument)) {
                    m_follow = Follow::Select;
                } else if (key->key() < Qt::Key_Shift || key->key() > Qt::Key_ScrollLock) {
                    m_follow = Follow::None;  // any other key but a modifier alone
                }
            }
            const BoxEdit what = boxEditOf(key);
            // The box's own paste would lay a long text out at once; small ones it does
            // itself, with undo.
            const bool ownPaste = what == BoxEdit::Paste &&
                                  QGuiApplication::clipboard()->text().size() <= kFirstPiece;
            const bool ownCopy = what != BoxEdit::Paste && m_rest.isEmpty();
            if (what != BoxEdit::None && !ownPaste && !ownCopy) {
                edit(what);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            m_follow = Follow::None;
            break;
        case QEvent::ContextMenu: {
            const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            execBoxMenu(m_box->createStandardContextMenu(menuEvent->pos()), menuEvent->globalPos(),
                        [this](BoxEdit what) { edit(what); });
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void BoxFiller::noteShownPart() {
    const QString note = m_rest.isEmpty() ? QString() : partShownNote(m_shown, m_text.size());
    m_box->setToolTip(note);
    m_box->setAccessibleDescription(note);
}

}  // namespace kavrel

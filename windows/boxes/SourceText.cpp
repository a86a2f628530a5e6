#include "SourceText.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "ShellHelpers.h"

namespace kavrel {
namespace {

// Line breaks as a text box gives them back: LF.
QString asBoxGives(QStringView text) {
    QString normal;
    normal.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            normal += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            normal += text[i];
        }
    }
    return normal;
}

// Where two texts differ: the length of their common start and of their common end (not
// overlapping), so that only the stretch between changes. A surrogate pair is changed
// whole.
std::pair<qsizetype, qsizetype> differingStretch(QStringView was, QStringView now) {
    const qsizetype shorter = std::min(was.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && was[head] == now[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    if (head > 0 && was[head - 1].isHighSurrogate()) {
        --head;
    }
    if (tail > 0 && was[was.size() - tail].isLowSurrogate()) {
        --tail;
    }
    return {head, tail};
}

bool isTyping(const QKeyEvent *key) {
    const QString typed = key->text();
    return !typed.isEmpty() && typed[0].isPrint() &&
           (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

SourceText::SourceText(QLineEdit *box) : SourceText(box, box, nullptr) {}

SourceText::SourceText(QPlainTextEdit *box) : SourceText(box, nullptr, box) {}

SourceText::SourceText(QWidget *box, QLineEdit *line, QPlainTextEdit *multi)
    : QObject(box), m_box(box), m_line(line), m_multi(multi) {
    box->installEventFilter(this);
    if (m_multi != nullptr) {
        // The text's own history takes back every edit: the box's would undo only what
        // it shows.
        m_multi->setUndoRedoEnabled(false);
        m_multi->viewport()->installEventFilter(this);
        connect(m_multi->document(), &QTextDocument::contentsChange, this, &SourceText::boxChanged);
        m_text = m_multi->toPlainText();
    } else {
        connect(m_line, &QLineEdit::textChanged, this, &SourceText::lineChanged);
        m_text = m_line->text();
    }
}

BoxLines SourceText::lines() const {
    return m_multi != nullptr ? BoxLines::Many : BoxLines::One;
}

void SourceText::setText(const QString &text) {
    replace(text, 0);
}

// A whole replacement: the old text moves into the history as it is, without a copy.
void SourceText::replace(QString text, qsizetype cursor) {
    const QString before = !m_held ? m_text : QString();
    TextEdit edit{0, std::move(m_text), std::move(text)};
    m_text = edit.added;
    m_history.record(std::move(edit), EditKind::Other);
    showChange(before, cursor);
}

// Applies an edit of the history to the text exactly as it was recorded.
void SourceText::applyRecorded(const TextEdit &edit) {
    const QString before = !m_held ? m_text : QString();
    if (edit.offset == 0 && edit.removed.size() == m_text.size()) {
        m_text = edit.added;
    } else {
        m_text.replace(edit.offset, edit.removed.size(), edit.added);
    }
    showChange(before, edit.offset + edit.added.size());
}

// Makes one edit of the text and records it. Where an edit brings a lone CR and an LF
// together (Return typed after a lone CR, or what stood between them deleted), the text
// would read them as one CR LF while the box shows two line breaks: the LF becomes a CR
// LF of its own, so that what is converted is what the box shows. The history keeps the
// edit as made, repair included.
qsizetype SourceText::change(qsizetype start, qsizetype end, const QString &added, EditKind kind,
                             bool shownByBox) {
    const QString before = !shownByBox && !m_held ? m_text : QString();
    TextEdit edit{start, m_text.mid(start, end - start), added};
    m_text.replace(start, end - start, added);
    if (m_multi != nullptr) {
        qsizetype repaired = keepBreaksApart(start) ? 1 : 0;
        if (!added.isEmpty() && keepBreaksApart(start + added.size() + repaired)) {
            ++repaired;
        }
        if (repaired > 0) {
            edit.added = m_text.mid(start, added.size() + repaired);
        }
    }
    const qsizetype after = start + edit.added.size();
    m_history.record(std::move(edit), kind);
    if (shownByBox) {
        checkFits();
    } else {
        showChange(before, after);
    }
    return after;
}

bool SourceText::keepBreaksApart(qsizetype seam) {
    if (seam > 0 && seam < m_text.size() && m_text[seam - 1] == u'\r' && m_text[seam] == u'\n') {
        m_text.insert(seam, u'\r');
        return true;
    }
    return false;
}

// Shows the text after a change the box did not make: in place where it was and still is
// editable there, changing only what changed (the box keeps its scroll position), else
// whole or as its preview.
void SourceText::showChange(const QString &before, qsizetype cursor) {
    if (m_held || !fitsBox(m_text, lines())) {
        show(cursor);
        return;
    }
    m_showing = true;
    if (m_multi != nullptr) {
        const QString was = asBoxGives(before);
        const QString now = asBoxGives(m_text);
        const auto [head, tail] = differingStretch(was, now);
        QTextCursor edit(m_multi->document());
        edit.setPosition(static_cast<int>(head));
        edit.setPosition(static_cast<int>(was.size() - tail), QTextCursor::KeepAnchor);
        edit.insertText(now.mid(head, now.size() - tail - head));
    } else {
        m_line->setText(m_text);
    }
    m_showing = false;
    setCursor(positionOf(cursor));
}

// Puts the text into the box: whole where the box can edit it, else its preview.
void SourceText::show(qsizetype cursor) {
    m_held = !fitsBox(m_text, lines());
    m_preview = m_held ? makePreview(m_text, lines()) : TextPreview{};
    const QString &shown = m_held ? m_preview.shown : m_text;
    m_showing = true;
    if (m_multi != nullptr) {
        m_multi->setPlainText(shown);
        m_multi->setReadOnly(m_held);
        if (m_held) {
            // A read-only box would take the keyboard's selection away: Ctrl+End, Shift
            // and the arrows still select, to copy.
            m_multi->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
        }
    } else {
        m_line->setText(shown);
        m_line->setReadOnly(m_held);
    }
    m_showing = false;
    setCursor(m_held ? 0 : positionOf(cursor));
    const QString note = m_held ? previewNote(m_text.size()) : QString();
    m_box->setToolTip(note);
    m_box->setAccessibleDescription(note);
}

qsizetype SourceText::offsetOf(qsizetype position, bool closesSelection) const {
    if (m_held) {
        return previewOffset(m_preview, m_text, position, closesSelection, lines());
    }
    return textOffset(m_text, position, lines());
}

qsizetype SourceText::positionOf(qsizetype offset) const {
    return boxLength(QStringView(m_text).left(std::clamp<qsizetype>(offset, 0, m_text.size())),
                     lines());
}

std::pair<qsizetype, qsizetype> SourceText::selection() const {
    if (m_multi != nullptr) {
        const QTextCursor cursor = m_multi->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    if (m_line->hasSelectedText()) {
        const qsizetype start = m_line->selectionStart();
        return {start, start + m_line->selectedText().size()};
    }
    return {m_line->cursorPosition(), m_line->cursorPosition()};
}

bool SourceText::everythingSelected() const {
    const auto [start, end] = selection();
    const qsizetype all =
        m_multi != nullptr ? m_multi->document()->characterCount() - 1 : m_line->text().size();
    return start == 0 && end >= all && all > 0;
}

void SourceText::setCursor(qsizetype position) {
    if (m_multi != nullptr) {
        QTextCursor cursor = m_multi->textCursor();
        cursor.setPosition(static_cast<int>(
            std::min<qsizetype>(position, m_multi->document()->characterCount() - 1)));
        m_multi->setTextCursor(cursor);
        m_multi->ensureCursorVisible();
    } else {
        m_line->setCursorPosition(static_cast<int>(position));
    }
}

// One typed character (a surrogate pair is one) continues a run of typing; one erased
// continues a run of erasing.
EditKind SourceText::kindOf(qsizetype removedPositions, const QString &added) {
    const bool oneCharacter =
        added.size() == 1 || (added.size() == 2 && added[0].isHighSurrogate());
    if (removedPositions == 0 && oneCharacter) {
        return EditKind::Typing;
    }
    if (removedPositions == 1 && added.isEmpty()) {
        return EditKind::Erasing;
    }
    return EditKind::Other;
}

// The box's own edits (typing, Backspace, Delete, an input method), kept in the text
// exactly: what the box removed goes from the text as it stands there (a CR LF with the
// one position the box gave it), what it added comes in with the box's line breaks.
void SourceText::boxChanged(int position, int removed, int added) {
    if (m_showing || m_held) {
        return;
    }
    const qsizetype start = textOffset(m_text, position, BoxLines::Many);
    const qsizetype end = textOffset(m_text, qsizetype{position} + removed, BoxLines::Many);
    QTextCursor cursor(m_multi->document());
    cursor.setPosition(position);
    cursor.setPosition(std::min(position + added, m_multi->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    QString addedText = cursor.selectedText();
    addedText.replace(QChar::ParagraphSeparator, u'\n');
    // A change the box reports over text it left as it was (a format) is no edit.
    if (addedText == asBoxGives(QStringView(m_text).mid(start, end - start))) {
        return;
    }
    change(start, end, addedText, kindOf(removed, addedText), true);
}

void SourceText::lineChanged(const QString &text) {
    if (m_showing || m_held) {
        return;
    }
    const auto [head, tail] = differingStretch(m_text, text);
    const qsizetype end = m_text.size() - tail;
    const QString added = text.mid(head, text.size() - tail - head);
    change(head, end, added, kindOf(end - head, added), true);
}

// Typing or dropping can make a text too long to edit in place; it is then shown as a
// preview, once the box has finished its change.
void SourceText::checkFits() {
    if (m_checkQueued || fitsBox(m_text, lines())) {
        return;
    }
    m_checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_checkQueued = false;
        if (!m_held && !fitsBox(m_text, lines())) {
            show(m_text.size());
        }
    });
}

// Inserts over the text between two offsets, as one step of the history.
void SourceText::insertAt(qsizetype start, qsizetype end, const QString &inserted) {
    change(start, end, inserted, EditKind::Other, false);
}

void SourceText::copySelection() const {
    const auto [start, end] = selection();
    if (start == end) {
        return;
    }
    const qsizetype from = offsetOf(start, false);
    QGuiApplication::clipboard()->setText(m_text.mid(from, offsetOf(end, true) - from));
}

// A preview is removed only whole: a part of it would leave a text nobody sees.
void SourceText::removeSelection() {
    const auto [start, end] = selection();
    if (m_held) {
        if (everythingSelected()) {
            replace(QString(), 0);
        } else {
            Beep();
        }
        return;
    }
    if (start != end) {
        insertAt(offsetOf(start, false), offsetOf(end, true), QString());
    }
}

void SourceText::edit(BoxEdit what) {
    switch (what) {
        case BoxEdit::Undo:
            if (const std::optional<TextEdit> back = m_history.undo()) {
                applyRecorded(*back);
            }
            break;
        case BoxEdit::Redo:
            if (const std::optional<TextEdit> again = m_history.redo()) {
                applyRecorded(*again);
            }
            break;
        case BoxEdit::Cut:
            if (m_held && !everythingSelected()) {
                Beep();
                break;
            }
            copySelection();
            removeSelection();
            break;
        case BoxEdit::Copy:
            copySelection();
            break;
        case BoxEdit::Paste: {
            const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
            if (mime == nullptr || !mime->hasText()) {
                break;
            }
            const QString pasted = QGuiApplication::clipboard()->text();
            // Pasting over a preview replaces the text it stands for.
            if (m_held) {
                replace(pasted, pasted.size());
                break;
            }
            const auto [start, end] = selection();
            insertAt(offsetOf(start, false), offsetOf(end, true), pasted);
            break;
        }
        case BoxEdit::Delete:
            removeSelection();
            break;
        case BoxEdit::SelectAll:
            m_multi != nullptr ? m_multi->selectAll() : m_line->selectAll();
            break;
        case BoxEdit::None:
            break;
    }
}

// A dropped text goes in exactly, as a paste at the drop's place would. Dragged within
// the box, the selection moves there, as in any text box.
void SourceText::dropText(QDropEvent *drop) {
    const QPoint at = drop->position().toPoint();
    const qsizetype position = m_multi != nullptr ? m_multi->cursorForPosition(at).position()
                                                  : m_line->cursorPositionAt(at);
    qsizetype offset = offsetOf(position, false);
    const QString text = drop->mimeData()->text();
    const bool ownDrag =
        drop->source() == m_box || (m_multi != nullptr && drop->source() == m_multi->viewport());
    const auto [start, end] = selection();
    const qsizetype from = offsetOf(start, false);
    const qsizetype to = offsetOf(end, true);
    if (ownDrag && drop->proposedAction() == Qt::MoveAction && from != to &&
        m_text.mid(from, to - from) == text) {
        if (offset >= from && offset <= to) {
            // Dropped onto itself: nothing moves.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return;
        }
        // Taken out and put in again: one edit of the stretch between, one step of undo.
        if (offset > to) {
            insertAt(from, offset, m_text.mid(to, offset - to) + text);
        } else {
            insertAt(offset, to, text + m_text.mid(offset, from - offset));
        }
    } else {
        insertAt(offset, offset, text);
    }
    // The drag's source is told it was copied: what moved was moved here.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    m_box->setFocus(Qt::MouseFocusReason);
    if (m_arrived) {
        m_arrived();
    }
}

void SourceText::pasteSelectionAt(QPoint at) {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || m_held) {
        return;
    }
    const QString selected = clipboard->text(QClipboard::Selection);
    if (selected.isEmpty()) {
        return;  // nothing selected anywhere: nothing to paste
    }
    const qsizetype position = m_multi != nullptr ? m_multi->cursorForPosition(at).position()
                                                  : m_line->cursorPositionAt(at);
    const qsizetype offset = offsetOf(position, false);
    insertAt(offset, offset, selected);
    m_box->setFocus(Qt::MouseFocusReason);
    if (m_arrived) {
        m_arrived();
    }
}

void SourceText::showMenu(QPoint globalPos) {
    const auto [start, end] = selection();
    const bool selected = start != end;
    const bool removable = selected && (!m_held || everythingSelected());
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    struct Entry {
        const char *name;
        const char *text;
        QKeySequence::StandardKey key;
        BoxEdit edit;
        bool enabled;
    };
    const Entry entries[] = {
        {"edit-undo", "&Undo", QKeySequence::Undo, BoxEdit::Undo, m_history.canUndo()},
        {"edit-redo", "&Redo", QKeySequence::Redo, BoxEdit::Redo, m_history.canRedo()},
        {nullptr, nullptr, QKeySequence::UnknownKey, BoxEdit::None, false},
        {"edit-cut", "Cu&t", QKeySequence::Cut, BoxEdit::Cut, removable},
        {"edit-copy", "&Copy", QKeySequence::Copy, BoxEdit::Copy, selected},
        {"edit-paste", "&Paste", QKeySequence::Paste, BoxEdit::Paste,
         mime != nullptr && mime->hasText()},
        {"edit-delete", "Delete", QKeySequence::Delete, BoxEdit::Delete, removable},
        {nullptr, nullptr, QKeySequence::UnknownKey, BoxEdit::None, false},
        {"select-all", "Select All", QKeySequence::SelectAll, BoxEdit::SelectAll,
         !m_text.isEmpty()},
    };
    QMenu menu(m_box);
    for (const Entry &e : entries) {
        if (e.name == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(QCoreApplication::translate("QLineEdit", e.text) + u'\t' +
                                         QKeySequence(e.key).toString(QKeySequence::NativeText));
        action->setObjectName(QLatin1String(e.name));
        action->setEnabled(e.enabled);
        const BoxEdit what = e.edit;
        connect(action, &QAction::triggered, this, [this, what] { edit(what); });
    }
    menu.exec(globalPos);
}

bool SourceText::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            const BoxEdit what = boxEditOf(key);
            // The box's own: selecting all, and deleting in a text it edits in place.
            if (what == BoxEdit::SelectAll || (what == BoxEdit::Delete && !m_held)) {
                break;
            }
            if (what != BoxEdit::None) {
                edit(what);
                return true;
            }
            if (m_held && (key->key() == Qt::Key_Backspace || isTyping(key) ||
                           key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (key->key() == Qt::Key_Backspace) {
                    removeSelection();
                } else {
                    Beep();  // nothing is typed into a preview
                }
                return true;
            }
            break;
        }
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // The middle button pastes the selection (X11's PRIMARY) where it is released,
            // through the kept text like any paste: the box's own would change only what
            // it shows, and crashed where nothing was selected anywhere.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton) {
                break;
            }
            if (event->type() == QEvent::MouseButtonRelease) {
                pasteSelectionAt(mouse->position().toPoint());
            }
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QMimeData *mime = drop->mimeData();
            if (mime == nullptr || !mime->hasText() || mime->hasUrls() || m_held) {
                break;
            }
            dropText(drop);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavrel

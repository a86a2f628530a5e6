/*
 * Keeps a text of any length in a one-line box by putting only its first part in the box and
 * holding the remainder in m_rest, which text() joins back on. The event filter notes, before each
 * key press, input-method event, drop or context menu reaches the box, whether everything shown
 * was selected; boxEdited then uses that to drop the hidden remainder when the box's edit replaced
 * all it showed. Clipboard keys and menu entries go through edit, which copies or cuts the whole
 * text when everything is selected and rebuilds the text around a paste. After each change
 * noteShownPart updates the tooltip and accessible description.
 */
#include "LineBoxText.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "BoxEditKeys.h"
#include "TextPieces.h"

namespace kavrel {

// The object is a child of the box, so it goes with it; textEdited comes only from the user's
// edits, so the setText calls here do not loop back into boxEdited.
LineBoxText::LineBoxText(QLineEdit *box) : QObject(box), m_box(box) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, &LineBoxText::boxEdited);
}

void LineBoxText::setText(const QString &text) {
    // Whatever lies past the length shownLength gives is kept unchanged in m_rest; when all of it
    // fits, the text goes into the box as it is, without a left() cut.
    const qsizetype shown = shownLength(text);
    m_rest = text.mid(shown);
    m_box->setText(shown == text.size() ? text : text.left(shown));
    m_box->setCursorPosition(0);
    noteShownPart();
}

QString LineBoxText::text() const {
    return m_box->text() + m_rest;
}

bool LineBoxText::everythingSelected() const {
    // An empty box has no selected text, so it never counts as everything selected, though both
    // sizes would be 0.
    return m_box->hasSelectedText() && m_box->selectedText().size() == m_box->text().size();
}

// Typing, deleting or a drop over everything the box shows replaces the whole text.
void LineBoxText::boxEdited() {
    // The flag was taken by the event filter before the box acted, so when it is set the box's
    // edit replaced all it showed and the hidden rest goes with it.
    if (m_wasAllSelected && !m_rest.isEmpty()) {
        m_rest.clear();
    }
    // Text dropped or typed past the shown length goes behind it, out of sight.
    if (m_box->text().size() > 2 * kLongestShownLine) {
        // Re-splitting may shorten what the box shows, so the old cursor is clamped to the new
        // shown length.
        const int cursor = m_box->cursorPosition();
        setText(text());
        m_box->setCursorPosition(std::min(cursor, static_cast<int>(m_box->text().size())));
    }
    noteShownPart();
}

void LineBoxText::edit(BoxEdit what, bool allSelected) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Example: shown "abcd", rest "XYZ", "bc" selected, clipboard "Q": the text becomes "aQdXYZ"
    // and the cursor goes to 2; with everything selected the rest is left out.
    if (what == BoxEdit::Paste) {
        if (m_box->isReadOnly()) {
            return;
        }
        const int start =
            m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        const int end = m_box->hasSelectedText() ? m_box->selectionEnd() : start;
        const QString pasted = clipboard->text();
        const QString shown = m_box->text();
        const QString rest = allSelected ? QString() : m_rest;
        setText(shown.left(start) + pasted + shown.mid(end) + rest);
        m_box->setCursorPosition(
            static_cast<int>(std::min<qsizetype>(start + pasted.size(), m_box->text().size())));
        return;
    }
    // Without everything selected, or with nothing hidden, the box's own copy or cut covers the
    // whole selection.
    if (!allSelected || m_rest.isEmpty()) {
        what == BoxEdit::Copy ? m_box->copy() : m_box->cut();
        return;
    }
    // With everything selected and a hidden rest, the whole text goes to the clipboard even in a
    // read-only box; only a cut in an editable box empties it.
    clipboard->setText(text());
    if (what == BoxEdit::Cut && !m_box->isReadOnly()) {
        setText(QString());
    }
}

bool LineBoxText::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Taken at every key press, before the box handles it, so that boxEdited sees the
            // selection as it was before the edit.
            m_wasAllSelected = everythingSelected();
            const BoxEdit what = boxEditOf(static_cast<QKeyEvent *>(event));
            // The box's own paste would lay a long text out first; small ones it does
            // itself, with undo.
            const bool ownPaste = what == BoxEdit::Paste &&
                                  QGuiApplication::clipboard()->text().size() <= kLongestShownLine;
            // Returning true keeps the key from the box, so the edit happens once, here.
            if (what != BoxEdit::None && !ownPaste) {
                edit(what, m_wasAllSelected);
                return true;
            }
            break;
        }
        // An input method or a drop can replace a selection without a key press, so the flag is
        // refreshed for them too; they still go on to the box.
        case QEvent::InputMethod:
        case QEvent::Drop:
            m_wasAllSelected = everythingSelected();
            break;
        case QEvent::ContextMenu: {
            // Taken now: opening the menu may take the selection away.
            const bool allSelected = everythingSelected();
            m_wasAllSelected = allSelected;
            const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            // The menu's clipboard entries go to edit with the selection state taken before the
            // menu opened.
            execBoxMenu(m_box->createStandardContextMenu(), menuEvent->globalPos(),
                        [this, allSelected](BoxEdit what) { edit(what, allSelected); });
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void LineBoxText::noteShownPart() {
    // Empty when nothing is hidden, which clears both the tooltip and the description.
    const QString note =
        m_rest.isEmpty() ? QString() : partShownNote(m_box->text().size(), text().size());
    m_box->setToolTip(note);
    m_box->setAccessibleDescription(note);
}

}  // namespace kavrel

/*
 * Maps key presses and context-menu entries to BoxEdit values and sends a standard menu's matching
 * entries to a callback. For keys, the platform's standard sequences are checked first, then the
 * Delete key and both redo chords; for entries, the object name or the translated entry text is
 * matched. execBoxMenu uses the entry matching to rewire each recognised entry before it shows the
 * menu.
 */
#include "BoxEditKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <memory>

namespace kavrel {

BoxEdit boxEditOf(const QKeyEvent *key) {
    struct Key {
        QKeySequence::StandardKey key;
        BoxEdit edit;
    };
    static const Key keys[] = {
        {QKeySequence::Undo, BoxEdit::Undo},   {QKeySequence::Redo, BoxEdit::Redo},
        {QKeySequence::Cut, BoxEdit::Cut},     {QKeySequence::Copy, BoxEdit::Copy},
        {QKeySequence::Paste, BoxEdit::Paste}, {QKeySequence::SelectAll, BoxEdit::SelectAll},
    };
    // The first match in table order wins.
    for (const Key &k : keys) {
        if (key->matches(k.key)) {
            return k.edit;
        }
    }
    // The keypad modifier is ignored, so the keypad's Delete counts too; any other modifier, such
    // as Shift, makes it no Delete.
    if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
        return BoxEdit::Delete;
    }
    // Both redo keys, whichever the platform's own are: Ctrl+Y of Windows, Ctrl+Shift+Z of
    // the other desktops.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        return BoxEdit::Redo;
    }
    return BoxEdit::None;
}

BoxEdit boxEditOf(const QAction *entry) {
    struct Entry {
        const char *name;  // what a multi-line box names the entry
        const char *text;  // a one-line box's entry text, before its shortcut
        BoxEdit edit;
    };
    static const Entry entries[] = {
        {"edit-undo", "&Undo", BoxEdit::Undo},
        {"edit-redo", "&Redo", BoxEdit::Redo},
        {"edit-cut", "Cu&t", BoxEdit::Cut},
        {"edit-copy", "&Copy", BoxEdit::Copy},
        {"edit-paste", "&Paste", BoxEdit::Paste},
        {"edit-delete", "Delete", BoxEdit::Delete},
        {"select-all", "Select All", BoxEdit::SelectAll},
    };
    for (const Entry &e : entries) {
        // A one-line box names no entry; its entries carry the words it translates.
        if (entry->objectName() == QLatin1String(e.name) ||
            entry->text().section(u'\t', 0, 0) ==
                QCoreApplication::translate("QLineEdit", e.text)) {
            return e.edit;
        }
    }
    return BoxEdit::None;
}

void execBoxMenu(QMenu *menu, QPoint globalPos, const std::function<void(BoxEdit)> &edit) {
    // The menu is deleted when this returns, after exec has closed it.
    const std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions()) {
        const BoxEdit kind = boxEditOf(action);
        if (kind != BoxEdit::None) {
            // Every connection to triggered is dropped, so the box's own handler no longer runs;
            // the new one has the menu as its context, so it ends with the menu.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, menu, [edit, kind] { edit(kind); });
        }
    }
    menu->exec(globalPos);
}

}  // namespace kavrel

// The edits of a text box that go through its owner rather than the box alone (undo and
// redo, the clipboard, deleting and selecting everything), by key or by context menu.
#pragma once

#include <QPoint>
#include <functional>

class QAction;
class QKeyEvent;
class QMenu;

namespace kavrel {

enum class BoxEdit { None, Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// The edit a key press asks for, on this platform's keys; Delete only for the key of
// that name (Backspace is the box's).
BoxEdit boxEditOf(const QKeyEvent *key);

// The edit a context-menu entry stands for, by the names Qt gives a multi-line box's
// standard entries ("edit-copy", ...), or by a one-line box's entry words.
BoxEdit boxEditOf(const QAction *entry);

// Shows a box's standard context menu with the entries for those edits going to `edit`
// instead; the menu's other entries stay the box's own. Takes the menu.
void execBoxMenu(QMenu *menu, QPoint globalPos, const std::function<void(BoxEdit)> &edit);

}  // namespace kavrel

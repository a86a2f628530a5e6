// The clipboard edits of a text box (copy, cut, paste), by key or by context menu, routed
// to the owner of the box's whole text: a box may show only part of a long text.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QMenu;

namespace kavrel {

enum class BoxEdit { None, Copy, Cut, Paste };

// The clipboard edit a key press asks for, on this platform's keys.
BoxEdit boxEditOf(const QKeyEvent *key);

// The clipboard edit an entry of a box's standard context menu stands for.
BoxEdit boxEditOf(const QAction *entry);

// Shows a box's standard context menu with its Copy, Cut and Paste going to `edit`
// instead; the menu's other entries stay the box's own. Takes the menu.
void execBoxMenu(QMenu *menu, QPoint globalPos, const std::function<void(BoxEdit)> &edit);

// Why a box shows only part of its text, for its tooltip and accessible description.
QString partShownNote(qsizetype shown, qsizetype whole);

}  // namespace kavrel

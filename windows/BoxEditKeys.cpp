/*
 * Maps a key press or a standard context-menu entry to a clipboard edit, and reroutes a box's menu
 * so that its Copy, Cut and Paste entries call a given function while the other entries keep their
 * own actions. The key tests use the platform's standard bindings, so they follow whatever keys
 * the platform assigns. A further helper words the note about a part-shown text.
 */
#include "BoxEditKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QString>
#include <memory>

namespace kavrel {

BoxEdit boxEditOf(const QKeyEvent *key) {
    if (key->matches(QKeySequence::Copy)) {
        return BoxEdit::Copy;
    }
    if (key->matches(QKeySequence::Cut)) {
        return BoxEdit::Cut;
    }
    if (key->matches(QKeySequence::Paste)) {
        return BoxEdit::Paste;
    }
    return BoxEdit::None;
}

BoxEdit boxEditOf(const QAction *entry) {
    struct Entry {
        const char *name;  // what a multi-line box names the entry
        const char *text;  // a one-line box's entry text, before its shortcut
        BoxEdit edit;
    };
    // An entry is matched by object name or by the text before its tab, translated in the
    // QLineEdit context; for example "&Copy\tCtrl+C" is cut to "&Copy".
    static const Entry entries[] = {{"edit-copy", "&Copy", BoxEdit::Copy},
                                    {"edit-cut", "Cu&t", BoxEdit::Cut},
                                    {"edit-paste", "&Paste", BoxEdit::Paste}};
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
    // The unique_ptr deletes the menu, and its actions with it, once exec returns.
    const std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions()) {
        const BoxEdit kind = boxEditOf(action);
        if (kind != BoxEdit::None) {
            // Removing every existing connection stops the box's own copy from running as well;
            // using the menu as the context ties the new connection to the menu's lifetime.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, menu, [edit, kind] { edit(kind); });
        }
    }
    menu->exec(globalPos);
}

QString partShownNote(qsizetype shown, qsizetype whole) {
    const QLocale locale;
    return QStringLiteral("Shows the first %1 of %2 characters; all of them are converted.")
        .arg(locale.toString(shown), locale.toString(whole));
}

}  // namespace kavrel

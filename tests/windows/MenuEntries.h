// A user's right click on a control: the context menu it opens, its entries by name, and
// the one the user picks.
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace kavrel::test {

struct MenuSeen {
    bool opened = false;
    QStringList entries;  // the named entries, in order
    QString checked;      // the checked one's name
};

// Asks the control for its context menu, notes the entries of the menu that opens, and
// picks the entry named `pick` (none: closes the menu). A menu opens and closes within
// the request: once it returns, nothing is left waiting for a later menu.
inline MenuSeen openContextMenu(QWidget *control, const QString &pick = QString()) {
    auto seen = std::make_shared<MenuSeen>();
    QPointer<QTimer> poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [seen, poll, tries, pick] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            if (++*tries > 500) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        seen->opened = true;
        QAction *picked = nullptr;
        for (QAction *entry : menu->actions()) {
            if (entry->objectName().isEmpty()) {
                continue;
            }
            seen->entries << entry->objectName();
            if (entry->isChecked()) {
                seen->checked = entry->objectName();
            }
            if (entry->objectName() == pick) {
                picked = entry;
            }
        }
        menu->close();
        if (picked != nullptr) {
            picked->trigger();
        }
    });
    poll->start(10);
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    if (poll != nullptr) {
        poll->stop();
        poll->deleteLater();
    }
    return *seen;
}

}  // namespace kavrel::test

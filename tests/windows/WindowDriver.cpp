/*
 * Drives the conversion windows as a user would: clicks in a control's middle, a path typed into a
 * file dialog's name box, Escape to cancel, and a polling timer that answers the next context
 * menu. chooseReplacing nests answerModal calls: the file dialog's answer first arms the answer to
 * the replace question, then types the path.
 */
#include "WindowDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ModalAnswer.h"

namespace kavrel::test {

void click(QWidget *control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

QString nameShown(const QFileDialog *dialog) {
    const auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // Empty when the dialog has no child named "fileNameEdit".
    return edit != nullptr ? edit->text() : QString();
}

void choose(QFileDialog *dialog, const QString &path) {
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // Typed with the focus in the name box, as a user types: only then does the dialog
    // drop the file it selected at opening (the proposed name) in favour of the typed one.
    dialog->activateWindow();
    (void)QTest::qWaitForWindowActive(dialog);
    edit->setFocus();
    (void)QTest::qWaitFor([edit] { return edit->hasFocus(); });
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}

void cancel(QFileDialog *dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
}

bool showActive(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void answerMenu(BoxEdit edit) {
    // Parented to qApp; polls every 10 ms, stops once a popup menu is active or after 500 empty
    // tries, about 5 s, then deletes itself.
    auto *poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu != nullptr || ++*tries > 500) {
            poll->stop();
            poll->deleteLater();
        }
        if (menu == nullptr) {
            return;
        }
        for (QAction *action : menu->actions()) {
            if (boxEditOf(action) == edit) {
                // Closed before triggering, so the action runs with no popup open; a menu lacking
                // the entry is closed too.
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
    });
    poll->start(10);
}

void chooseReplacing(const QString &path) {
    answerModal<QFileDialog>([path](QFileDialog *dialog) {
        // Armed before choose presses Enter, so the question Enter raises finds its answer
        // waiting.
        answerModal<QMessageBox>([](QMessageBox *box) { click(box->button(QMessageBox::Yes)); });
        choose(dialog, path);
    });
}

}  // namespace kavrel::test

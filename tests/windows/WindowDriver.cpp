#include "WindowDriver.h"

#include <QLineEdit>
#include <QTest>

namespace kavrel::test {

void click(QWidget *control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

QString nameShown(const QFileDialog *dialog) {
    const auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit != nullptr ? edit->text() : QString();
}

void choose(QFileDialog *dialog, const QString &path) {
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    edit->setFocus();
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

}  // namespace kavrel::test

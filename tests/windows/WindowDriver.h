// A user's hands on the conversion windows: clicks, typing and the file dialogs.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "boxes/BoxEditKeys.h"

namespace kavrel::test {

// A left click in the middle of the control.
void click(QWidget *control);

// The name the file dialog shows in its name box.
QString nameShown(const QFileDialog *dialog);

// Types a path into the file dialog's name box and presses Enter.
void choose(QFileDialog *dialog, const QString &path);

// Presses Escape in the file dialog.
void cancel(QFileDialog *dialog);

// Answers the next file dialog with that path, and the question whether to replace the
// file with Yes.
void chooseReplacing(const QString &path);

// Picks the entry for that clipboard edit in the next context menu that opens.
void answerMenu(BoxEdit edit);

// Shows the window, makes it the active one and waits until it is.
bool showActive(QWidget *window);

}  // namespace kavrel::test

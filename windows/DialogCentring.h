// The placement hook of the file dialogs: while it is installed, every dialog the program
// shows that is not one of its own windows (file dialogs, message boxes) appears in the
// middle of the primary screen.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

namespace kavrel::dialogs {

// Where a window of the given size goes to sit in the middle of the screen: each half of
// the difference rounded to the nearest whole pixel, halves to the even neighbour.
QPoint centredOrigin(QSize screen, QSize window);

// Centres each dialog-class window once, when it is first shown.
class DialogCentring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace kavrel::dialogs

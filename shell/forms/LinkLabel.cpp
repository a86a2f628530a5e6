#include "forms/LinkLabel.h"

#include <QMouseEvent>

namespace kavrel::forms {

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : Label(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

// Each mouse event is the link's own: none reaches the window behind it.
void LinkLabel::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    emit hovered(true);
}

void LinkLabel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    pressed_ = event->button() == Qt::LeftButton;
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
    pressed_ = false;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

void LinkLabel::leaveEvent(QEvent *event) {
    Label::leaveEvent(event);
    emit hovered(false);
}

}  // namespace kavrel::forms

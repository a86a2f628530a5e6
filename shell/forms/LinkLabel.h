// A label that reads as a link: a pointing-hand cursor, clicked() when the left button is
// pressed and released on it, hovered(true) on every mouse move over it and
// hovered(false) when the mouse leaves it. Its window connects to it as to a button.
// Keyboard and screen-reader users reach it too: it takes the focus (with the dotted
// mark once the keyboard is used), Enter or Space clicks it, and assistive technology
// sees a link whose action clicks it.
#pragma once

#include "forms/FormDefinition.h"

namespace kavrel::forms {

class LinkLabel : public Label {
    Q_OBJECT

public:
    LinkLabel(const QString &text, QWidget *parent);

signals:
    void clicked();
    void hovered(bool inside);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Whether a left press began a click here; a double click's second press begins none.
    bool pressed_ = false;
};

}  // namespace kavrel::forms

// A window's first look at every key pressed in it, whichever control has the focus.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace kavrel::forms {

// Watches the key presses of one window's widgets. The handler returns true to cancel
// the key (it then reaches no control). Alt (alone) + F4 is always cancelled.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent *)>;
    KeyPreview(QWidget *window, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    Handler handler_;
};

// Alt without Shift or Ctrl, with F4.
bool isAltF4(const QKeyEvent *event);

// Gives the window the key preview of a window that Escape closes, whatever modifiers
// are held (Alt+F4 still does nothing).
void closeOnEscape(QWidget *window);

}  // namespace kavrel::forms

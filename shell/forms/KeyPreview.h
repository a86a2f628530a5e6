// A window's first look at every key pressed in it, whichever control has the focus.
#pragma once

#include <QObject>
#include <functional>

class QCloseEvent;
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

// A close request of the window manager's that comes while Alt alone is held, or right
// after Alt alone went down with no other key since: its Alt+F4, whose F4 the program
// never sees. The close box and the window menu's Close are used without Alt; the
// program's own close() is no request of the manager's.
bool isWindowManagerAltF4(const QCloseEvent *event);

// Gives the window the key preview of a window that Escape closes, whatever modifiers
// are held (Alt+F4 still does nothing).
void closeOnEscape(QWidget *window);

}  // namespace kavrel::forms

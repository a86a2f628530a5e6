// Which Alt+F4 presses reach a control once the application's key filters have seen
// them: the window's key preview must keep Alt (alone) with F4 from every control.
#pragma once

#include <QStringList>

class QWidget;

namespace kavrel::test {

// Presses F4 with Alt, with Shift+Alt and with Ctrl+Alt in the control, and names the
// presses that reached it ("Ctrl+Alt+F4"): what the window's key preview let through.
QStringList altF4PressesReaching(QWidget *control);

}  // namespace kavrel::test

#include "AltF4Presses.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

namespace kavrel::test {

QStringList altF4PressesReaching(QWidget *control) {
    // Watches the control itself: it sees a key only after the application-wide filters,
    // the key preview among them, have let it through.
    class F4Spy : public QObject {
    public:
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::KeyPress) {
                const auto *key = static_cast<QKeyEvent *>(event);
                // (QTest presses the modifier keys first; only F4 matters.)
                if (key->key() == Qt::Key_F4) {
                    reached << QKeySequence(key->keyCombination()).toString();
                }
            }
            return false;
        }
        QStringList reached;
    } spy;
    control->installEventFilter(&spy);
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ShiftModifier | Qt::AltModifier,
          Qt::ControlModifier | Qt::AltModifier}) {
        QTest::keyClick(control, Qt::Key_F4, mods);
    }
    control->removeEventFilter(&spy);
    return spy.reached;
}

}  // namespace kavrel::test

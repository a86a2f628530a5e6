/*
 * Draws a dotted focus rectangle over a control through a child widget that ignores the mouse,
 * takes no focus and paints no background. An event filter on the control keeps the mark the
 * control's size. The application's focus signal repaints it whenever focus reaches or leaves the
 * control. It paints only while the control has focus and keyboard cues are shown for it.
 */
#include "forms/FocusCue.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QResizeEvent>

#include "KeyboardCues.h"

namespace kavrel::forms {
namespace {

class FocusCueMark : public QWidget {
public:
    explicit FocusCueMark(QWidget *control) : QWidget(control), m_control(control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
        // Gaining and losing focus both repaint, so the mark appears and disappears with the
        // focus.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
            if (from == m_control || to == m_control) {
                update();
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) {
            // The control's new size becomes the mark's rect at the origin, so the mark keeps
            // covering the whole control.
            setGeometry(QRect(QPoint(), static_cast<QResizeEvent *>(event)->size()));
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        if (m_control == nullptr || !m_control->hasFocus() || !keyboardCuesShown(m_control)) {
            return;
        }
        QPainter painter(this);
        const QColor ink = m_control->palette().color(
            qobject_cast<QLineEdit *>(m_control) != nullptr ? QPalette::Text
                                                            : QPalette::WindowText);
        // Every other pixel, as the platform's focus rectangle.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        for (int x = r.left(); x <= r.right(); ++x) {
            for (const int y : {r.top(), r.bottom()}) {
                // Only pixels whose coordinates sum to an even number are drawn: on row 0 these
                // are x = 0, 2, 4 and so on.
                if ((x + y) % 2 == 0) {
                    painter.fillRect(x, y, 1, 1, ink);
                }
            }
        }
        // The side columns skip the top and bottom rows, which the first loop has already drawn.
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            for (const int x : {r.left(), r.right()}) {
                if ((x + y) % 2 == 0) {
                    painter.fillRect(x, y, 1, 1, ink);
                }
            }
        }
    }

private:
    QPointer<QWidget> m_control;
};

}  // namespace

void addFocusCue(QWidget *control) {
    // The control is the mark's Qt parent, so the control owns the mark and deletes it.
    new FocusCueMark(control);
}

}  // namespace kavrel::forms

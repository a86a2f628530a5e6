#include "DialogCentring.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "WindowPlacement.h"
#include "forms/FormDefinition.h"

namespace kavrel::dialogs {
namespace {

constexpr const char *kCentredProperty = "kavrelCentred";
constexpr const char *kSettlingProperty = "kavrelCentring";

int roundHalfToEven(double value) {
    const double nearest = std::round(value);  // halves away from zero
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return static_cast<int>(2.0 * std::round(value / 2.0));
    }
    return static_cast<int>(nearest);
}

void centre(QWidget *dialog) {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QMargins frame = frameMargins(dialog);
        moveFrameTo(dialog,
                    area.topLeft() + centredOrigin(area.size(), dialog->size().grownBy(frame)),
                    frame);
    }
}

}  // namespace

QPoint centredOrigin(QSize screen, QSize window) {
    return {roundHalfToEven((screen.width() - window.width()) / 2.0),
            roundHalfToEven((screen.height() - window.height()) / 2.0)};
}

bool DialogCentring::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize) {
        return false;
    }
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (dialog == nullptr || !dialog->isWindow() || forms::isProgramWindow(dialog)) {
        return false;
    }
    if (type == QEvent::Show) {
        if (dialog->property(kCentredProperty).toBool()) {
            return false;
        }
        dialog->setProperty(kCentredProperty, true);
        // A dialog may still settle its size in its own show handling (a message box
        // adds its buttons there): it is centred again for each resize until the event
        // loop runs, which is before it appears.
        dialog->setProperty(kSettlingProperty, true);
        QTimer::singleShot(0, dialog, [dialog] { dialog->setProperty(kSettlingProperty, false); });
    } else if (!dialog->property(kSettlingProperty).toBool()) {
        return false;
    }
    centre(dialog);
    return false;
}

}  // namespace kavrel::dialogs

#include "DialogCentring.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "forms/FormDefinition.h"

namespace kavrel::dialogs {
namespace {

constexpr const char *kCentredProperty = "kavrelCentred";

int roundHalfToEven(double value) {
    const double nearest = std::round(value);  // halves away from zero
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return static_cast<int>(2.0 * std::round(value / 2.0));
    }
    return static_cast<int>(nearest);
}

}  // namespace

QPoint centredOrigin(QSize screen, QSize window) {
    return {roundHalfToEven((screen.width() - window.width()) / 2.0),
            roundHalfToEven((screen.height() - window.height()) / 2.0)};
}

bool DialogCentring::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Show) {
        return false;
    }
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (dialog == nullptr || !dialog->isWindow() || forms::isProgramWindow(dialog) ||
        dialog->property(kCentredProperty).toBool()) {
        return false;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return false;
    }
    dialog->setProperty(kCentredProperty, true);
    const QRect area = screen->geometry();
    dialog->move(area.topLeft() + centredOrigin(area.size(), dialog->frameGeometry().size()));
    return false;
}

}  // namespace kavrel::dialogs

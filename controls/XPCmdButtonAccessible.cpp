#include "XPCmdButtonAccessible.h"

#include "AccessKey.h"
#include "XPCmdButton.h"

XPCmdButtonAccessible::XPCmdButtonAccessible(XPCmdButton *button)
    : QAccessibleWidget(button, QAccessible::Button) {}

XPCmdButton *XPCmdButtonAccessible::button() const {
    return static_cast<XPCmdButton *>(widget());
}

QString XPCmdButtonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return kavrel::withoutMnemonics(button()->caption());
    }
    if (t == QAccessible::Accelerator && !button()->accessKey().isNull()) {
        return QKeySequence::mnemonic(QStringLiteral("&") + button()->accessKey())
            .toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State XPCmdButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.disabled = !button()->isButtonEnabled();
    s.focusable = button()->isButtonEnabled();
    s.pressed = button()->currentState() == 2;
    return s;
}

QStringList XPCmdButtonAccessible::actionNames() const {
    return {pressAction()};
}

void XPCmdButtonAccessible::doAction(const QString &actionName) {
    // Pressing through assistive technology is a click: it reaches the window only while
    // the button is enabled.
    if (actionName == pressAction() && button()->isButtonEnabled()) {
        emit button()->Click();
    }
}

namespace {

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("XPCmdButton") && object != nullptr && object->isWidgetType()) {
        return new XPCmdButtonAccessible(static_cast<XPCmdButton *>(object));
    }
    return nullptr;
}

}  // namespace

void installXPCmdButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

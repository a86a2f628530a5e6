#include "XPCmdButtonAccessible.h"

#include "AccessKey.h"
#include "XPCmdButton.h"

XPCmdButtonAccessible::XPCmdButtonAccessible(XPCmdButton *button)
    : QAccessibleWidget(button, QAccessible::Button) {}

XPCmdButton *XPCmdButtonAccessible::button() const {
    return static_cast<XPCmdButton *>(widget());
}

QString XPCmdButtonAccessible::text(QAccessible::Text t) const {
    // A name set for the button says more than its caption ("Paste Url" for "Paste").
    if (t == QAccessible::Name) {
        const QString named = button()->accessibleName();
        return named.isEmpty() ? kavrel::withoutMnemonics(button()->caption()) : named;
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
    // the button is enabled. It comes from the event loop, after the call has returned:
    // a click that opens a modal window would otherwise hold the screen reader's call
    // until that window closes.
    if (actionName != pressAction() || !button()->isButtonEnabled()) {
        return;
    }
    // The button is the call's context: a button gone by then gets no call.
    XPCmdButton *pressed = button();
    QMetaObject::invokeMethod(
        pressed,
        [pressed] {
            if (pressed->isButtonEnabled()) {
                emit pressed->Click();
            }
        },
        Qt::QueuedConnection);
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

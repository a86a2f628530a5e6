// What assistive technology sees of an XPCmdButton: a push button named by its caption,
// with its enabled state, that can be pressed like any other.
#pragma once

#include <QAccessibleWidget>

class XPCmdButton;

class XPCmdButtonAccessible : public QAccessibleWidget {
public:
    explicit XPCmdButtonAccessible(XPCmdButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    XPCmdButton *button() const;
};

// Registers the interface with Qt's accessibility once per program.
void installXPCmdButtonAccessibility();

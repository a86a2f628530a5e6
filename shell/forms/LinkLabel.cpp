/*
 * Turns a Label into a link that works by mouse, by keyboard and through assistive technology.
 * Mouse presses and releases are tracked in pressed_, so only a left press followed by a left
 * release inside the label emits clicked(). Enter, Return and Space emit it directly, and the
 * accessible press action emits it later from the event loop. The accessibility factory is
 * installed once, when the first link is constructed.
 */
#include "forms/LinkLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "forms/FocusCue.h"

namespace kavrel::forms {
namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        // An accessible name that was set explicitly wins; otherwise the link's visible text is
        // its name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const LinkLabel *>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // From the event loop, after the call has returned, as the buttons do.
    void doAction(const QString &name) override {
        if (name != pressAction()) {
            return;
        }
        auto *link = static_cast<LinkLabel *>(widget());
        QMetaObject::invokeMethod(
            link, [link] { emit link->clicked(); }, Qt::QueuedConnection);
    }
};

QAccessibleInterface *linkAccessible(const QString &className, QObject *object) {
    // Only this exact class name matches; for any other object, nullptr lets Qt's other factories
    // answer.
    if (className == QLatin1String("kavrel::forms::LinkLabel") && object->isWidgetType()) {
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    }
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : Label(text, parent) {
    // The static's initialiser runs once per process, so the factory is installed a single time
    // however many links are built.
    static const bool accessible = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    static_cast<void>(accessible);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    addFocusCue(this);
}

void LinkLabel::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            // The key is accepted while it repeats, yet holding it down clicks only once.
            if (!event->isAutoRepeat()) {
                emit clicked();
            }
            return;
        default:
            Label::keyPressEvent(event);
    }
}

// Each mouse event is the link's own: none reaches the window behind it.
void LinkLabel::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    emit hovered(true);
}

void LinkLabel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    pressed_ = event->button() == Qt::LeftButton;
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
    pressed_ = false;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // A press that is dragged off the label and released outside it gives no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the emit, so the next press starts fresh whatever clicked()'s handlers do.
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

void LinkLabel::leaveEvent(QEvent *event) {
    Label::leaveEvent(event);
    emit hovered(false);
}

}  // namespace kavrel::forms

#include "XPCmdButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <cmath>

#include "AccessKey.h"
#include "ButtonFaces.h"
#include "ButtonPropertyKeys.h"
#include "ButtonRegion.h"
#include "KeyboardCues.h"
#include "VirtualKeys.h"
#include "XPCmdButtonAccessible.h"

using namespace kavrel;

XPCmdButton::XPCmdButton(QWidget *parent) : QWidget(parent) {
    watchKeyboardCues();
    installXPCmdButtonAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    const ButtonPalette system = systemButtonPalette();
    m_backColor = system.face;
    m_foreColor = system.text;
    m_font = font();
    m_savedFontBold = m_font.bold();
    m_surface.setFont(m_font);
    ComputeSchemeColors();
}

void XPCmdButton::setButtonType(int value) {
    m_buttonType = value;
    Redraw(0, true);  // the region follows at the next resize
    emit PropertyChanged(buttonkeys::kButtonType);
}

void XPCmdButton::setCaption(const QString &value) {
    m_caption = value;
    UpdateAccessKey();
    Redraw(0, true);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    emit PropertyChanged(buttonkeys::kCaption);
}

bool XPCmdButton::hover() {
    if (!m_hover) {
        m_hoverResize = false;
        m_hoverFontBold = false;
    }
    return m_hover;
}

void XPCmdButton::setHover(bool value) {
    m_hover = value;
    emit PropertyChanged(buttonkeys::kHover);
}

void XPCmdButton::setHoverResize(bool value) {
    m_hoverResize = value;
    emit PropertyChanged(buttonkeys::kHoverResize);
}

void XPCmdButton::setHoverFontBold(bool value) {
    m_hoverFontBold = value;
    emit PropertyChanged(buttonkeys::kHoverFontBold);
}

void XPCmdButton::setButtonEnabled(bool value) {
    m_enabled = value;
    Redraw(0, true);
    QWidget::setEnabled(value);
    emit PropertyChanged(buttonkeys::kEnabled);
}

void XPCmdButton::setButtonFont(const QFont &value) {
    m_font = value;
    // A bold Font stays bold: leaving a hover returns to the Font's own weight.
    m_savedFontBold = m_font.bold();
    m_surface.setFont(m_font);
    Redraw(0, true);
    emit PropertyChanged(buttonkeys::kFont);
}

void XPCmdButton::setColorScheme(int value) {
    m_colorScheme = value;
    ComputeSchemeColors();
    Redraw(0, true);
    emit PropertyChanged(buttonkeys::kColorScheme);
}

void XPCmdButton::setShowFocusRect(bool value) {
    m_showFocusRect = value;
    Redraw(m_currentState, true);
    emit PropertyChanged(buttonkeys::kShowFocusRect);
}

void XPCmdButton::setBackColor(uint theCol) {
    m_backColor = theCol;
    ComputeSchemeColors();
    Redraw(m_currentState, true);
    emit PropertyChanged(buttonkeys::kBackColor);
}

void XPCmdButton::setForeColor(uint theCol) {
    m_foreColor = theCol;
    ComputeSchemeColors();
    Redraw(m_currentState, true);
    emit PropertyChanged(buttonkeys::kForeColor);
}

void XPCmdButton::setDisplayAsDefault(bool value) {
    m_displayAsDefault = value;
    Redraw(m_currentState, true);
}

void XPCmdButton::ComputeSchemeColors() {
    m_palette =
        kavrel::ComputeSchemeColors(m_colorScheme, m_backColor, m_foreColor, systemButtonPalette());
}

void XPCmdButton::UpdateAccessKey() {
    m_accessKey = accessKeyOf(m_caption);
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (!m_accessKey.isNull()) {
        m_shortcutId = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + m_accessKey),
                                    Qt::WindowShortcut);
    }
}

void XPCmdButton::Redraw(int curStat, bool Force) {
    if (curStat == 1 && !hover()) {
        return;
    }
    if (!Force && curStat == m_currentState && m_caption == m_drawnCaption) {
        return;
    }
    if (m_surface.height() == 0) {
        return;
    }
    m_currentState = curStat;
    m_drawnCaption = m_caption;

    const bool hadFocus = m_hasFocus;
    if (m_hasFocus) {
        // Without ShowFocusRect the mark still shows once the keyboard is used in the
        // window, as the platform shows focus rectangles.
        m_hasFocus = m_showFocusRect || keyboardCuesShown(this);
    }
    // The hover face keeps its bold caption also when something else redraws it while
    // the mouse is over the button (the focus coming or going, a colour set).
    const bool boldForHover = curStat == 1 && hover() && m_hoverFontBold && !m_surface.bold();
    if (boldForHover) {
        m_surface.setBold(true);
    }
    m_surface.clear(m_palette.face);
    const FaceInput in{m_buttonType,       m_palette,       m_caption,          m_surface.width(),
                       m_surface.height(), m_textRect,      m_offsetTextRect,   m_focusRect,
                       m_hasFocus,         m_showFocusRect, m_displayAsDefault, m_font.bold()};
    if (m_enabled) {
        m_surface.setTextColor(m_palette.text);
        if (curStat >= 0 && curStat <= 2) {
            drawEnabledFace(m_surface, in, static_cast<FaceState>(curStat), m_gradientBase);
        }
    } else {
        drawDisabledFace(m_surface, in);
    }
    if (boldForHover) {
        m_surface.setBold(false);
    }
    m_hasFocus = hadFocus;
    ++m_drawingCount;
    update();
}

void XPCmdButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface.image());
}

void XPCmdButton::resizeEvent(QResizeEvent *) {
    const int w = width();
    const int h = height();
    m_surface.resize(w, h, m_palette.face);
    m_textRect = {0, 0, w, h};
    m_offsetTextRect = {2, 2, w, h};
    m_focusRect = {4, 4, w - 4, h - 4};
    setMask(BuildRegion(m_buttonType, w, h));
    if (!m_isHovering) {
        Redraw(0, true);
    }
}

void XPCmdButton::HoverIt(short &Button, short &Shift, float &X, float &Y) {
    if (QWidget::mouseGrabber() != this) {
        m_isHovering = false;
        grabForHover();
    }
    const bool outside = X <= 0.0f || X >= static_cast<float>(m_surface.width()) || Y <= 0.0f ||
                         Y >= static_cast<float>(m_surface.height());
    if (outside) {
        m_isHovering = false;
        if (QWidget::mouseGrabber() == this) {
            if (m_surface.bold() != m_savedFontBold) {
                m_surface.setBold(m_savedFontBold);
            }
            if (m_savedWidth != width()) {
                RestoreWidth();
            }
            releaseMouse();
            Redraw(0, true);
            passHoverOn(QPointF(static_cast<double>(X), static_cast<double>(Y)));
        }
    } else if (!m_isHovering) {
        m_isHovering = true;
        grabForHover();
        if (Button == 0) {
            drawHoverFace();
        }
    }
    emit MouseMove(Button, Shift, X, Y);
}

// The pointer that left this button straight for another one was this button's while it
// held the mouse, so the other saw no move: it gets this one, and takes its hover look at
// once rather than at the pointer's next move.
void XPCmdButton::passHoverOn(QPointF at) {
    const QPointF global = mapToGlobal(at);
    auto *next = qobject_cast<XPCmdButton *>(QApplication::widgetAt(global.toPoint()));
    if (next == nullptr || next == this || !next->isEnabled()) {
        return;
    }
    QMouseEvent move(QEvent::MouseMove, next->mapFromGlobal(global), global, Qt::NoButton,
                     QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(next, &move);
}

// The hover face with the hover effects in force; the picture keeps the bold caption
// while the surface's font returns to its saved weight.
void XPCmdButton::drawHoverFace() {
    if (hover()) {
        if (m_hoverFontBold) {
            ApplyHoverBold();
        }
        if (m_hoverResize && m_savedWidth == 0) {
            ApplyHoverWidth();
        }
    }
    Redraw(1, false);
    m_surface.setBold(m_savedFontBold);
}

void XPCmdButton::ApplyHoverBold() {
    m_savedFontBold = m_surface.bold();
    m_surface.setBold(true);
}

void XPCmdButton::ApplyHoverWidth() {
    m_savedWidth = width();
    resize(static_cast<int>(std::lround(width() * 1.1)), height());
}

void XPCmdButton::RestoreWidth() {
    if (m_savedWidth != 0) {
        resize(m_savedWidth, height());
        m_savedWidth = 0;
    }
}

void XPCmdButton::mouseMoveEvent(QMouseEvent *event) {
    short button = mouseButtonsMask(event->buttons());
    short shift = shiftMask(event->modifiers());
    auto x = static_cast<float>(event->position().x());
    auto y = static_cast<float>(event->position().y());
    HoverIt(button, shift, x, y);
}

void XPCmdButton::pressSteps(short button, short shift, float x, float y) {
    m_lastButton = button;
    m_isHovering = false;
    if (button != 2) {
        Redraw(2, false);
    }
    emit MouseDown(button, shift, x, y);
}

void XPCmdButton::releaseSteps(short button, short shift, float x, float y) {
    if (button != 2) {
        Redraw(0, false);
    }
    emit MouseUp(button, shift, x, y);
}

void XPCmdButton::clickSteps() {
    if (m_lastButton != 1 || !m_enabled) {
        return;
    }
    QPointer<XPCmdButton> self(this);
    releaseHoverGrab();
    emit Click();
    if (self && m_pressPending) {
        Redraw(2, false);
        repaint();
    }
}

void XPCmdButton::mousePressEvent(QMouseEvent *event) {
    // The second press of a double click is handled as the double click.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        return;
    }
    m_pressedInside = rect().contains(event->position().toPoint());
    pressSteps(mouseButtonCode(event->button()), shiftMask(event->modifiers()),
               static_cast<float>(event->position().x()),
               static_cast<float>(event->position().y()));
}

void XPCmdButton::mouseReleaseEvent(QMouseEvent *event) {
    QPointer<XPCmdButton> self(this);
    releaseSteps(mouseButtonCode(event->button()), shiftMask(event->modifiers()),
                 static_cast<float>(event->position().x()),
                 static_cast<float>(event->position().y()));
    if (!self) {
        return;
    }
    // A click is a press and a release over the button; the second click of a double
    // click is not one.
    const bool click =
        m_pressedInside && mask().contains(event->position().toPoint()) && !m_skipNextClick;
    m_pressedInside = false;
    m_skipNextClick = false;
    if (click) {
        clickSteps();
    }
}

void XPCmdButton::mouseDoubleClickEvent(QMouseEvent *event) {
    m_skipNextClick = true;
    m_pressedInside = false;
    if (m_lastButton != 1 || event->button() != Qt::LeftButton) {
        return;
    }
    pressSteps(1, 1, 1.0f, 1.0f);
}

void XPCmdButton::keyPressEvent(QKeyEvent *event) {
    short keyCode = virtualKeyCode(event->key());
    short shift = shiftMask(event->modifiers());
    QPointer<XPCmdButton> self(this);
    switch (keyCode) {
        case vk::Space:
            // One tap, one Click: the repeats of a held key start no further press.
            if (!event->isAutoRepeat()) {
                TimedPress();
            }
            break;
        case vk::Left:
        case vk::Up:
            focusNextPrevChild(false);
            break;
        case vk::Right:
        case vk::Down:
            focusNextPrevChild(true);
            break;
        default:
            break;
    }
    if (!self) {
        return;
    }
    emit KeyDown(keyCode, shift);
    const QString text = event->text();
    if (self && text.size() == 1 && text[0].unicode() < 256) {
        short keyAscii = static_cast<short>(text[0].unicode());
        emit KeyPress(keyAscii);
    }
}

void XPCmdButton::keyReleaseEvent(QKeyEvent *event) {
    if (event->isAutoRepeat()) {
        return;
    }
    short keyCode = virtualKeyCode(event->key());
    short shift = shiftMask(event->modifiers());
    QPointer<XPCmdButton> self(this);
    if (keyCode == vk::Space) {
        releaseSteps(1, 1, 1.0f, 1.0f);
        if (!self) {
            return;
        }
        m_lastButton = 1;
        // The timed press raises the tap's one Click; a release inside its wait only
        // shows the pressed face, as a click inside the wait would.
        if (m_pressPending && m_enabled) {
            Redraw(2, false);
            repaint();
        }
    }
    emit KeyUp(keyCode, shift);
}

void XPCmdButton::TimedPress() {
    QPointer<XPCmdButton> self(this);
    m_pressPending = true;
    QEventLoop wait;
    QTimer::singleShot(kTimedPressMs, &wait, &QEventLoop::quit);
    wait.exec();
    if (!self) {
        return;
    }
    m_pressPending = false;
    // Keyboard activation does not depend on which mouse button was pressed last.
    if (m_enabled) {
        releaseHoverGrab();
        emit Click();
        if (!self) {
            return;
        }
    }
    if (m_isHovering) {
        drawHoverFace();
    } else {
        Redraw(0, false);
    }
}

// A disabled or hidden widget gets no more pointer moves, so it would never see the
// pointer leave: it lets go of the mouse now, or the whole application would lose it.
void XPCmdButton::stopHovering() {
    m_isHovering = false;
    if (QWidget::mouseGrabber() == this) {
        m_surface.setBold(m_savedFontBold);
        RestoreWidth();
        releaseMouse();
    }
}

// A Click handler may run long (a paste of megabytes): the pointer goes back to the
// window system before it runs, so no other program waits on the hover's grab. The next
// move over the button takes it again.
void XPCmdButton::releaseHoverGrab() {
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
        QGuiApplication::sync();
    }
}

void XPCmdButton::grabForHover() {
    grabMouse();
    if (m_watchedWindow != window()) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

// A modal window opened over this one (often by this very button's Click) blocks it: a
// button still holding the mouse would keep every click from the new window.
bool XPCmdButton::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedWindow && event->type() == QEvent::WindowBlocked &&
        QWidget::mouseGrabber() == this) {
        stopHovering();
        Redraw(0, true);
    }
    return QWidget::eventFilter(watched, event);
}

void XPCmdButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        stopHovering();
    }
    QWidget::changeEvent(event);
}

void XPCmdButton::hideEvent(QHideEvent *event) {
    stopHovering();
    QWidget::hideEvent(event);
}

void XPCmdButton::focusInEvent(QFocusEvent *) {
    m_hasFocus = true;
    Redraw(m_currentState, true);
}

void XPCmdButton::focusOutEvent(QFocusEvent *) {
    m_hasFocus = false;
    Redraw(m_currentState, true);
}

bool XPCmdButton::event(QEvent *event) {
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (shortcut->shortcutId() == m_shortcutId && m_enabled) {
            TimedPress();
            return true;
        }
    }
    return QWidget::event(event);
}

namespace {

// Flags are stored as the program's 16-bit flags: True -1, False 0.
QVariant flag(bool value) {
    return QVariant::fromValue<qint16>(value ? -1 : 0);
}

}  // namespace

void XPCmdButton::ReadProperties(const PropertyBag &bag) {
    const ButtonPalette system = systemButtonPalette();
    m_buttonType = bag.read(buttonkeys::kButtonType, 2).toInt();
    m_caption = bag.read(buttonkeys::kCaption, QString()).toString();
    m_hover = bag.read(buttonkeys::kHover, flag(true)).toInt() != 0;
    m_hoverResize = bag.read(buttonkeys::kHoverResize, flag(false)).toInt() != 0;
    m_enabled = bag.read(buttonkeys::kEnabled, flag(true)).toInt() != 0;
    m_hoverFontBold = bag.read(buttonkeys::kHoverFontBold, flag(false)).toInt() != 0;
    m_font = bag.read(buttonkeys::kFont, m_surface.font()).value<QFont>();
    m_colorScheme = bag.read(buttonkeys::kColorScheme, 1).toInt();
    m_showFocusRect = bag.read(buttonkeys::kShowFocusRect, flag(true)).toInt() != 0;
    m_backColor = static_cast<ColorRef>(
        bag.read(buttonkeys::kBackColor, static_cast<qint32>(system.face)).toLongLong());
    m_foreColor = static_cast<ColorRef>(
        bag.read(buttonkeys::kForeColor, static_cast<qint32>(system.text)).toLongLong());

    QWidget::setEnabled(m_enabled);
    m_savedFontBold = m_font.bold();
    m_surface.setFont(m_font);
    ComputeSchemeColors();
    UpdateAccessKey();
    Redraw(0, true);
}

void XPCmdButton::WriteProperties(PropertyBag &bag) {
    bag.write(buttonkeys::kButtonType, static_cast<qint32>(m_buttonType));
    bag.write(buttonkeys::kCaption, m_caption);
    bag.write(buttonkeys::kHover, flag(hover()));
    bag.write(buttonkeys::kHoverResize, flag(m_hoverResize));
    bag.write(buttonkeys::kHoverFontBold, flag(m_hoverFontBold));
    bag.write(buttonkeys::kEnabled, flag(m_enabled));
    bag.write(buttonkeys::kFont, m_font);
    bag.write(buttonkeys::kColorScheme, static_cast<qint32>(m_colorScheme));
    bag.write(buttonkeys::kShowFocusRect, flag(m_showFocusRect));
    bag.write(buttonkeys::kBackColor, static_cast<qint32>(m_backColor));
    bag.write(buttonkeys::kForeColor, static_cast<qint32>(m_foreColor));
}

// XPCmdButton: the program's own command button, one of seven owner-drawn faces.
//
// The button paints its face into a persistent picture (ButtonSurface) only when its look
// changes; paintEvent just copies that picture. Its settings are Qt properties named as
// the window definitions name them, stored in a PropertyBag under eleven short keys. It
// tracks hovering by holding the mouse grab while the pointer is over it, and it raises
// Click for a left click, for its access key and for the Space key.
#pragma once

#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ButtonPalette.h"
#include "ButtonSurface.h"
#include "ColorRef.h"
#include "PropertyBag.h"

class XPCmdButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ButtonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Hover READ hover WRITE setHover)
    Q_PROPERTY(bool HoverResize READ hoverResize WRITE setHoverResize)
    Q_PROPERTY(bool HoverFontBold READ hoverFontBold WRITE setHoverFontBold)
    Q_PROPERTY(bool Enabled READ isButtonEnabled WRITE setButtonEnabled)
    Q_PROPERTY(QFont Font READ buttonFont WRITE setButtonFont)
    Q_PROPERTY(int ColorScheme READ colorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ showFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QWidget *hWnd READ hWnd)

public:
    explicit XPCmdButton(QWidget *parent = nullptr);

    int buttonType() const { return m_buttonType; }
    void setButtonType(int value);
    QString caption() const { return m_caption; }
    void setCaption(const QString &value);
    // Reading Hover switches both hover effects off while Hover itself is off.
    bool hover();
    void setHover(bool value);
    bool hoverResize() const { return m_hoverResize; }
    void setHoverResize(bool value);
    bool hoverFontBold() const { return m_hoverFontBold; }
    void setHoverFontBold(bool value);
    bool isButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool value);
    QFont buttonFont() const { return m_font; }
    void setButtonFont(const QFont &value);
    int colorScheme() const { return m_colorScheme; }
    void setColorScheme(int value);
    bool showFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool value);
    uint backColor() const { return m_backColor; }
    void setBackColor(uint theCol);
    uint foreColor() const { return m_foreColor; }
    void setForeColor(uint theCol);
    QWidget *hWnd() { return this; }

    // Paints the face of a state (0 normal, 1 hover, 2 pressed) into the surface; skips
    // the work when nothing changed unless forced.
    void Redraw(int curStat, bool Force);

    // Pointer tracking, run for every pointer move; coordinates in surface pixels.
    void HoverIt(short &Button, short &Shift, float &X, float &Y);

    // Loads the settings from a window definition, with a default for each missing key.
    void ReadProperties(const kavrel::PropertyBag &bag);
    // Writes all eleven keys, always, in their fixed order.
    void WriteProperties(kavrel::PropertyBag &bag);

    // Ambient property of the container: whether it shows this button as its default.
    void setDisplayAsDefault(bool value);
    bool displayAsDefault() const { return m_displayAsDefault; }

    // The persistent picture and the state behind it, for the window and its tests.
    const QImage &surface() const { return m_surface.image(); }
    bool surfaceBold() const { return m_surface.bold(); }
    // The font the caption is drawn with: the button's Font made plain and whole-pixel.
    const QFont &surfaceFont() const { return m_surface.font(); }
    kavrel::ButtonPalette colors() const { return m_palette; }
    int currentState() const { return m_currentState; }
    bool isHovering() const { return m_isHovering; }
    bool hasFocusFlag() const { return m_hasFocus; }
    bool pressPending() const { return m_pressPending; }
    int lastButton() const { return m_lastButton; }
    int savedWidth() const { return m_savedWidth; }
    QChar accessKey() const { return m_accessKey; }
    // How many pictures Redraw has painted: repaints of the window cost none.
    int drawingCount() const { return m_drawingCount; }

    // The duration of a timed press (access key, Space), in milliseconds.
    static constexpr int kTimedPressMs = 150;

signals:
    void Click();
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    void MouseUp(short &Button, short &Shift, float &X, float &Y);
    void KeyPress(short &KeyAscii);
    void KeyDown(short &KeyCode, short &Shift);
    void KeyUp(short &KeyCode, short &Shift);
    // A stored setting changed, named by its key (what a window designer would save).
    void PropertyChanged(const QString &key);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ComputeSchemeColors();
    void UpdateAccessKey();
    void TimedPress();
    void ApplyHoverBold();
    void ApplyHoverWidth();
    void RestoreWidth();
    void drawHoverFace();
    void passHoverOn(QPointF at);
    void stopHovering();
    void grabForHover();
    void releaseHoverGrab();
    void pressSteps(short button, short shift, float x, float y);
    void releaseSteps(short button, short shift, float x, float y);
    void clickSteps();

    // Settings.
    int m_buttonType = 2;
    QString m_caption;
    bool m_hover = false;
    bool m_hoverResize = false;
    bool m_hoverFontBold = false;
    bool m_enabled = true;
    QFont m_font;
    int m_colorScheme = 1;
    bool m_showFocusRect = true;
    kavrel::ColorRef m_backColor = 0;
    kavrel::ColorRef m_foreColor = 0;
    bool m_displayAsDefault = false;

    // State.
    int m_currentState = 0;
    QString m_drawnCaption;
    bool m_hasFocus = false;
    bool m_isHovering = false;
    QPointer<QWidget> m_watchedWindow;  // the window whose blocking ends a hover
    bool m_pressPending = false;
    int m_lastButton = 1;
    bool m_savedFontBold = false;
    int m_savedWidth = 0;
    kavrel::ColorRef m_gradientBase = 0;
    kavrel::Box m_textRect{0, 0, 0, 0};
    kavrel::Box m_offsetTextRect{2, 2, 0, 0};
    kavrel::Box m_focusRect{0, 0, 0, 0};
    kavrel::ButtonPalette m_palette{};
    kavrel::ButtonSurface m_surface;
    QChar m_accessKey;
    int m_shortcutId = 0;
    bool m_pressedInside = false;
    bool m_skipNextClick = false;
    int m_drawingCount = 0;
};

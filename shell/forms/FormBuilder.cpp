/*
 * Turns the definition tables into Qt widgets. applyWindowDef names, sizes and paints a window and
 * marks it as a program window. buildControls then walks the ControlDef table in order: it makes
 * each control by its kind, names it, gives it accessible text and collects its tab position.
 * Positions and sizes are twips divided by 15, truncated. A parent is looked up by name among the
 * controls already built, so a container must come before its contents. Label draws its plain text
 * with the program's own measuring and drawing routines.
 */
#include <QAccessibleWidget>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "FormDefinition.h"
#include "ProgramFont.h"
#include "XPCmdButton.h"
#include "forms/Controls.h"
#include "forms/FocusCue.h"
#include "forms/LinkLabel.h"
#include "forms/ProgramButton.h"
#include "forms/WindowPicture.h"

namespace kavrel::forms {
namespace {

// Each of the four values is truncated on its own: a left of 100 twips gives pixel 6, and a width
// of 1000 gives 66 pixels.
QRect twipsRect(const ControlDef &def) {
    return {twipsToPixels(def.left), twipsToPixels(def.top), twipsToPixels(def.width),
            twipsToPixels(def.height)};
}

// A dynamic property that applyWindowDef sets and isProgramWindow reads, telling the program's
// windows apart from dialogs Qt creates.
constexpr const char *kProgramWindowProperty = "kavrelProgramWindow";

// A table colour, with the two system colours the tables use taken from the palette.
QColor tableColor(ColorRef color, const QPalette &palette) {
    // Only the two listed system colours resolve through the palette; every other value, including
    // any other system colour, goes to toQColor.
    switch (color) {
        case kSystemWindowText:
            return palette.color(QPalette::Text);
        case kSystemButtonText:
            return palette.color(QPalette::ButtonText);
        default:
            return toQColor(color);
    }
}

QWidget *makeLabel(QWidget *parent, const ControlDef &def) {
    const QString caption = QString::fromUtf8(def.caption);
    QLabel *label =
        def.kind == Kind::LinkLabel ? new LinkLabel(caption, parent) : new Label(caption, parent);
    label->setWordWrap(false);
    // The label paints no background of its own, so whatever is behind it shows around the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    // The fore colour goes straight through toQColor here; unlike option buttons and text boxes, a
    // system colour value is not looked up in the palette.
    palette.setColor(QPalette::WindowText, toQColor(def.foreColor));
    label->setPalette(palette);
    if (def.centred) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    label->setGeometry(twipsRect(def));
    // adjustSize runs after setGeometry, so an auto-sized label keeps its top left corner and
    // takes its size from sizeHint.
    if (def.autoSize) {
        label->adjustSize();
    }
    return label;
}

// A picture as a background brush.
QBrush pictureBrush(const char *path) {
    const QImage picture = windowPicture(path);
    // A picture that fails to load gives a brush with no pattern.
    return picture.isNull() ? QBrush() : QBrush(QPixmap::fromImage(picture));
}

QWidget *makePictureBox(QWidget *parent, const ControlDef &def) {
    auto *box = new QWidget(parent);
    box->setGeometry(twipsRect(def));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, toQColor(def.backColor));
    if (def.picture != nullptr) {
        // When a picture is named, its brush replaces the colour as the Window brush.
        palette.setBrush(QPalette::Window, pictureBrush(def.picture));
    }
    box->setPalette(palette);
    // The box fills only for a picture or an opaque colour; kSeeThrough without a picture leaves
    // it unfilled, so its parent shows through.
    box->setAutoFillBackground(def.picture != nullptr || def.backColor != kSeeThrough);
    // With mouse tracking the box receives move events even when no button is held.
    box->setMouseTracking(true);
    return box;
}

QWidget *makeBrowser(QWidget *parent, const ControlDef &def) {
    auto *browser = new QTextBrowser(parent);
    browser->setGeometry(twipsRect(def));
    return browser;
}

QWidget *makeButton(QWidget *parent, const ControlDef &def) {
    auto *button = new XPCmdButton(parent);
    applyProgramButtonLook(*button);
    button->setCaption(QString::fromUtf8(def.caption));
    button->setGeometry(twipsRect(def));
    button->setButtonEnabled(def.enabled);
    return button;
}

QWidget *makeOptionButton(QWidget *parent, const ControlDef &def) {
    auto *option = new QRadioButton(QString::fromUtf8(def.caption), parent);
    QPalette palette = option->palette();
    palette.setColor(QPalette::Window, toQColor(def.backColor));
    // The back colour is used as stored, while the fore colour may be a system colour read from
    // the palette.
    palette.setColor(QPalette::WindowText, tableColor(def.foreColor, palette));
    option->setPalette(palette);
    // Without auto-fill the option would not paint the Window colour set above.
    option->setAutoFillBackground(true);
    option->setGeometry(twipsRect(def));
    option->setChecked(def.selected);
    // Only an option without a caption gets the extra mark, because an option with text has a
    // caption to frame.
    if (option->text().isEmpty()) {
        addFocusCue(option);
    }
    return option;
}

// Text boxes: the table's colours on the box, no border.
void paintTextBox(QWidget *box, const ControlDef &def) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, toQColor(def.backColor));
    // tableColor reads the palette before Text is replaced, so kSystemWindowText yields the
    // palette's original text colour and not a value set here.
    palette.setColor(QPalette::Text, tableColor(def.foreColor, palette));
    box->setPalette(palette);
    box->setGeometry(twipsRect(def));
}

QWidget *makeLineBox(QWidget *parent, const ControlDef &def) {
    auto *box = new QLineEdit(QString::fromUtf8(def.caption), parent);
    box->setFrame(false);
    // The maximum int lifts QLineEdit's default limit of 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setReadOnly(def.readOnly);
    paintTextBox(box, def);
    if (def.readOnly) {
        addFocusCue(box);  // no caret shows where the focus is
    }
    return box;
}

QWidget *makeTextBox(QWidget *parent, const ControlDef &def) {
    auto *box = new QPlainTextEdit(QString::fromUtf8(def.caption), parent);
    box->setFrameShape(QFrame::NoFrame);
    // Both scroll bars, always there: lines run on to the right instead of wrapping.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setReadOnly(def.readOnly);
    // Tab moves on to the next control, as in every box of the program; it types nothing.
    box->setTabChangesFocus(true);
    if (def.readOnly) {
        // Still a place to read: the caret moves and selects with the keys.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    paintTextBox(box, def);
    return box;
}

// The byte views: the table's colours, and hidden, since they stand in for a text box.
QWidget *makeView(QWidget *view, const ControlDef &def) {
    paintTextBox(view, def);
    view->hide();
    return view;
}

// Widgets are created under parent, but the timer is not a widget and is owned by the window even
// when the table names a parent.
QObject *makeControl(QWidget *window, QWidget *parent, const ControlDef &def) {
    switch (def.kind) {
        case Kind::Label:
        case Kind::LinkLabel:
            return makeLabel(parent, def);
        case Kind::CommandButton:
            return makeButton(parent, def);
        case Kind::PictureBox:
            return makePictureBox(parent, def);
        case Kind::Browser:
            return makeBrowser(parent, def);
        case Kind::Timer:
            return new QTimer(window);
        case Kind::OptionButton:
            return makeOptionButton(parent, def);
        case Kind::LineBox:
            return makeLineBox(parent, def);
        case Kind::TextBox:
            return makeTextBox(parent, def);
        case Kind::View:
            // A view without a maker stops the program, just as a missing control does.
            if (def.make == nullptr) {
                qFatal("forms: the view %s has no maker", def.name);
            }
            return makeView(def.make(parent), def);
    }
    return nullptr;
}

// Chains the controls with a tab position in the order of their positions.
void chainTabOrder(std::vector<std::pair<int, QWidget *>> stops) {
    // The stable sort keeps table order among equal positions, and gaps do not matter: positions
    // 2, 0 and 1 chain as 0, then 1, then 2.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // Each call links one pair, so n stops make n−1 links, and zero or one stop changes
        // nothing.
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
}

}  // namespace

Label::Label(const QString &text, QWidget *parent) : QLabel(text, parent) {}

// AutoText counts as plain only when Qt's markup heuristic finds no rich text.
bool Label::isPlain() const {
    return textFormat() == Qt::PlainText ||
           (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

QSize Label::sizeHint() const {
    if (!isPlain()) {
        return QLabel::sizeHint();
    }
    const QMargins margins = contentsMargins();
    // For example, text measuring 50×13 with a margin of 2 and no contents margins gives a hint of
    // 54×17.
    return plainTextSize(text(), font()).grownBy(margins) + QSize(2 * margin(), 2 * margin());
}

QSize Label::minimumSizeHint() const {
    // A plain label's minimum is its full text size, so a layout cannot shrink it below its text.
    return isPlain() ? sizeHint() : QLabel::minimumSizeHint();
}

void Label::paintEvent(QPaintEvent *event) {
    if (!isPlain()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // The area is inset by margin() on each side, the same amount sizeHint added, so the text fits
    // the hinted size exactly.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    drawPlainText(painter, area, alignment(), text());
}

namespace {

// A program window that is no dialog (the main window) is a frame to assistive
// technology; Qt would call a plain top-level widget a mere client area ("filler").
QAccessibleInterface *programWindowAccessible(const QString &, QObject *object) {
    auto *window = qobject_cast<QWidget *>(object);
    if (window == nullptr || !window->isWindow() || !isProgramWindow(window) ||
        qobject_cast<QDialog *>(window) != nullptr) {
        // A null result leaves the object to Qt's own accessibility interfaces, so dialogs and
        // child widgets keep their usual roles.
        return nullptr;
    }
    return new QAccessibleWidget(window, QAccessible::Window);
}

}  // namespace

void applyWindowDef(QWidget *window, const WindowDef &def) {
    // A function-local static runs the lambda only once, so the factory is installed on the first
    // window applied and never again.
    static const bool accessible = [] {
        QAccessible::installFactory(programWindowAccessible);
        return true;
    }();
    static_cast<void>(accessible);
    window->setObjectName(QString::fromUtf8(def.name));
    window->setWindowTitle(QString::fromUtf8(def.caption));
    window->setFont(programFont());
    // The default client area of 7815×3765 twips becomes 521×251 pixels.
    window->setFixedSize(twipsToPixels(def.clientWidth), twipsToPixels(def.clientHeight));
    // The picture may be taller than the client area: its lowest rows stay hidden.
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, pictureBrush(def.backgroundPicture));
    window->setPalette(palette);
    // Auto-fill is needed for the Window brush to be painted behind the controls.
    window->setAutoFillBackground(true);
    window->setProperty(kProgramWindowProperty, true);
}

bool isProgramWindow(const QWidget *window) {
    return window != nullptr && window->property(kProgramWindowProperty).toBool();
}

void buildControls(QWidget *window, std::span<const ControlDef> controls) {
    std::vector<std::pair<int, QWidget *>> tabStops;
    for (const ControlDef &def : controls) {
        QWidget *parent = window;
        if (def.parent != nullptr) {
            // The parent must already have been built and named; control stops the program with
            // qFatal otherwise.
            parent = control<QWidget>(window, QString::fromUtf8(def.parent));
        }
        QObject *made = makeControl(window, parent, def);
        // The name is set at once, so a later row can find this control as its parent.
        made->setObjectName(QString::fromUtf8(def.name));
        if (made->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(made);
            if (def.accessibleName != nullptr) {
                widget->setAccessibleName(QString::fromUtf8(def.accessibleName));
            }
            if (def.description != nullptr) {
                widget->setAccessibleDescription(QString::fromUtf8(def.description));
            }
        }
        // A negative tab position leaves the control out of the chain, and a timer is never
        // chained.
        if (def.tab >= 0 && made->isWidgetType()) {
            tabStops.emplace_back(def.tab, static_cast<QWidget *>(made));
        }
    }
    // The order is chained only after every control exists, since a stop may precede a control
    // listed later in the table.
    chainTabOrder(std::move(tabStops));
}

}  // namespace kavrel::forms

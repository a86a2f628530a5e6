/*
 * Turns a ControlDef table into Qt widgets. applyWindowDef gives the window its title, font, fixed
 * size and background picture. buildControls walks the table in order, creates one object per
 * entry according to its kind, places it by converting twips to pixels, and names it so the window
 * can find it by name afterwards.
 */
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include "FormDefinition.h"
#include "ProgramFont.h"
#include "XPCmdButton.h"
#include "forms/ProgramButton.h"

namespace kavrel::forms {
namespace {

// Each field is divided separately and truncated; for example 90, 90, 4815 and 2235 twips become
// 6, 6, 321 and 149 pixels.
QRect twipsRect(const ControlDef &def) {
    return {twipsToPixels(def.left), twipsToPixels(def.top), twipsToPixels(def.width),
            twipsToPixels(def.height)};
}

QWidget *makeLabel(QWidget *parent, const ControlDef &def) {
    auto *label = new QLabel(QString::fromUtf8(def.caption), parent);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(def.foreColor));
    label->setPalette(palette);
    if (def.centred) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    label->setGeometry(twipsRect(def));
    // The table's width and height are replaced by the text's size; only the top-left corner from
    // the table remains.
    if (def.autoSize) {
        label->adjustSize();
    }
    // With mouse tracking, a link receives moves with no button held, and the hand cursor marks it
    // as clickable.
    if (def.kind == Kind::LinkLabel) {
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
    }
    return label;
}

QWidget *makePictureBox(QWidget *parent, const ControlDef &def) {
    auto *box = new QWidget(parent);
    box->setGeometry(twipsRect(def));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, toQColor(def.backColor));
    // A picture, when one is given, replaces the plain back colour as the fill.
    if (def.picture != nullptr) {
        palette.setBrush(QPalette::Window, QPixmap(QString::fromUtf8(def.picture)));
    }
    box->setPalette(palette);
    // A child widget paints its palette's Window role only when auto-fill is on.
    box->setAutoFillBackground(true);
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
    return button;
}

}  // namespace

void applyWindowDef(QWidget *window, const WindowDef &def) {
    window->setWindowTitle(QString::fromUtf8(def.caption));
    window->setFont(programFont());
    // The window cannot be resized; client twips are truncated to pixels the same way controls
    // are.
    window->setFixedSize(twipsToPixels(def.clientWidth), twipsToPixels(def.clientHeight));
    // The picture may be taller than the client area: its lowest rows stay hidden.
    QPalette palette = window->palette();
    // Set on the window before any control exists, the font is inherited by the controls built
    // afterwards.
    palette.setBrush(QPalette::Window, QPixmap(QString::fromUtf8(def.backgroundPicture)));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void buildControls(QWidget *window, std::span<const ControlDef> controls) {
    for (const ControlDef &def : controls) {
        QWidget *parent = window;
        // findChild only sees controls already built, so a parent must come before its children in
        // the table.
        if (def.parent != nullptr) {
            parent = window->findChild<QWidget *>(QString::fromUtf8(def.parent));
        }
        QObject *control = nullptr;
        switch (def.kind) {
            case Kind::Label:
            case Kind::LinkLabel:
                control = makeLabel(parent, def);
                break;
            case Kind::CommandButton:
                control = makeButton(parent, def);
                break;
            case Kind::PictureBox:
                control = makePictureBox(parent, def);
                break;
            case Kind::Browser:
                control = makeBrowser(parent, def);
                break;
            case Kind::Timer:
                // A timer has no geometry. It becomes a child of the window itself, whatever
                // parent the table gives.
                control = new QTimer(window);
                break;
        }
        // The table name becomes the object name, which is the key every later lookup by name
        // uses.
        control->setObjectName(QString::fromUtf8(def.name));
    }
}

}  // namespace kavrel::forms

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "FormDefinition.h"
#include "ProgramFont.h"
#include "XPCmdButton.h"
#include "forms/ProgramButton.h"

namespace kavrel::forms {
namespace {

QWidget *makeLabel(QWidget *parent, const ControlDef &def) {
    auto *label = new QLabel(QString::fromUtf8(def.caption), parent);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(def.foreColor));
    label->setPalette(palette);
    label->move(twipsToPixels(def.left), twipsToPixels(def.top));
    if (def.autoSize) {
        label->adjustSize();
    } else {
        label->resize(twipsToPixels(def.width), twipsToPixels(def.height));
    }
    return label;
}

QWidget *makeButton(QWidget *parent, const ControlDef &def) {
    auto *button = new XPCmdButton(parent);
    applyProgramButtonLook(*button);
    button->setCaption(QString::fromUtf8(def.caption));
    button->setGeometry(twipsToPixels(def.left), twipsToPixels(def.top), twipsToPixels(def.width),
                        twipsToPixels(def.height));
    return button;
}

}  // namespace

void applyWindowDef(QWidget *window, const WindowDef &def) {
    window->setWindowTitle(QString::fromUtf8(def.caption));
    window->setFont(programFont());
    window->setFixedSize(twipsToPixels(def.clientWidth), twipsToPixels(def.clientHeight));
    // The picture may be taller than the client area: its lowest rows stay hidden.
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QPixmap(QString::fromUtf8(def.backgroundPicture)));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void buildControls(QWidget *window, std::span<const ControlDef> controls) {
    for (const ControlDef &def : controls) {
        QWidget *control =
            def.kind == Kind::Label ? makeLabel(window, def) : makeButton(window, def);
        control->setObjectName(QString::fromUtf8(def.name));
    }
}

}  // namespace kavrel::forms

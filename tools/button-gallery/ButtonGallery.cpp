// Shows XPCmdButton in all seven faces and all four looks (normal, hover, pressed,
// disabled) side by side, in the program's colours (scheme 2) and in schemes 1 and 3.
//   button-gallery [--screenshot FILE]   with a file, saves the window and quits
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "ProgramFont.h"
#include "XPCmdButton.h"

namespace {

constexpr int kButtonWidth = 124;
constexpr int kButtonHeight = 26;

const char *const kLooks[] = {"normal", "hover", "pressed", "disabled"};

XPCmdButton *makeButton(QWidget *parent, int type, int scheme, int look) {
    auto *b = new XPCmdButton(parent);
    b->setButtonFont(kavrel::programFont());
    b->setButtonType(type);
    b->setColorScheme(scheme);
    b->setBackColor(0x0085CAFF);
    b->setForeColor(0x00424242);
    b->setHover(true);
    b->setHoverFontBold(true);
    b->setShowFocusRect(false);
    b->setCaption(QStringLiteral("&Type %1").arg(type));
    b->setFixedSize(kButtonWidth, kButtonHeight);
    if (look == 3) {
        b->setButtonEnabled(false);
    }
    return b;
}

// Hover and pressed looks are drawn once the buttons have their size.
void showLook(XPCmdButton *b, int look) {
    if (look == 1) {
        short button = 0, shift = 0;
        float x = 5.0f, y = 5.0f;
        b->HoverIt(button, shift, x, y);
        b->releaseMouse();
    } else if (look == 2) {
        b->Redraw(2, true);
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The program's own font, so that the gallery shows what the program shows.
    kavrel::registerProgramFont();
    QWidget window;
    window.setWindowTitle(QStringLiteral("XPCmdButton gallery"));
    window.setStyleSheet(QStringLiteral("background: #f0f0f0"));
    auto *grid = new QGridLayout(&window);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    for (int look = 0; look < 4; ++look) {
        grid->addWidget(new QLabel(QString::fromLatin1(kLooks[look])), 0, look + 1,
                        Qt::AlignCenter);
    }
    QList<QPair<XPCmdButton *, int>> looks;
    int row = 1;
    for (int scheme : {2, 1, 3}) {
        grid->addWidget(new QLabel(QStringLiteral("<b>scheme %1</b>").arg(scheme)), row++, 0);
        for (int type = 1; type <= 7; ++type, ++row) {
            grid->addWidget(new QLabel(QStringLiteral("type %1").arg(type)), row, 0);
            for (int look = 0; look < 4; ++look) {
                XPCmdButton *b = makeButton(&window, type, scheme, look);
                grid->addWidget(b, row, look + 1);
                looks.append({b, look});
            }
        }
    }
    window.show();
    for (const auto &[button, look] : looks) {
        showLook(button, look);
    }

    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < args.size()) {
        const QString file = args[at + 1];
        QTimer::singleShot(300, &app, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}

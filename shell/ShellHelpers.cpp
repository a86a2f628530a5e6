#include "ShellHelpers.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include "KavrelVersion.h"
#include "platform/PlatformShell.h"

namespace kavrel {
namespace {

ShellOpener &currentOpener() {
    static ShellOpener opener;
    return opener;
}

Beeper &currentBeeper() {
    static Beeper beeper;
    return beeper;
}

// One size of the program icon, read as the PNG it is. Left to find the format itself,
// Qt would load every image plugin it has (TIFF, WebP, MNG, ...) with their libraries to
// ask each one first, a good part of the time the first window takes to appear.
QPixmap programIcon(int size) {
    QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/apps/kavrel.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The icon groups of the program: "AAA" the program icon in every size but 16 pixels
// (scaled when asked for), "1" the small design-time icon.
QIcon iconGroup(const QString &name) {
    QIcon icon;
    if (name == QLatin1String("AAA")) {
        for (int size : {24, 32, 48, 64}) {
            icon.addPixmap(programIcon(size));
        }
    } else if (name == QLatin1String("1")) {
        icon.addPixmap(programIcon(16));
    }
    return icon;
}

// The window at the top of the owner chain: for a dialog, the window that owns it.
QWidget *topmostOwner(QWidget *window) {
    QWidget *top = window->window();
    while (top->parentWidget() != nullptr) {
        top = top->parentWidget()->window();
    }
    return top;
}

}  // namespace

void SetIcon(QWidget *window, const QString &iconName, bool isApplication) {
    if (window == nullptr) {
        return;
    }
    const QIcon icon = iconGroup(iconName);
    if (isApplication) {
        topmostOwner(window)->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }
    window->window()->setWindowIcon(icon);
}

int ShellOpen(const QString &target, int showCommand) {
    if (showCommand < 0 || showCommand > 6) {
        showCommand = 1;
    }
    const ShellOpener &opener = currentOpener();
    return opener ? opener(target, showCommand) : platform::shellOpen(target, showCommand);
}

void Beep() {
    if (const Beeper &beeper = currentBeeper()) {
        beeper();
        return;
    }
    QApplication::beep();
}

Beeper setBeeper(Beeper beeper) {
    Beeper previous = std::move(currentBeeper());
    currentBeeper() = std::move(beeper);
    return previous;
}

QString AppVersion() {
    return QStringLiteral("%1.%2.%3")
        .arg(KAVREL_VERSION_MAJOR)
        .arg(KAVREL_VERSION_MINOR)
        .arg(KAVREL_VERSION_REVISION);
}

void ClearCachedUrl(const QString &address) {
    platform::clearCachedUrl(address);
}

ShellOpener setShellOpener(ShellOpener opener) {
    ShellOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

}  // namespace kavrel

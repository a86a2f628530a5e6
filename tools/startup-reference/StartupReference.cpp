// The yardstick for kavrelapp's start-up: the plainest Qt Widgets window of the main
// window's size, titled "Kavrel reference". With --text it shows one line of text too, in
// the program's font (Tahoma 8.25 pt, registered from fonts-wine where the system has no
// Tahoma, as kavrelapp does): the least a window with words in it has to do before it
// appears. bench/startup.sh launches them in turn.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char **argv) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kavrel reference"));
    window.setFixedSize(521, 251);
    if (text) {
        if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        }
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        window.setFont(font);
        auto *line = new QLabel(QStringLiteral("Debian GNU/Linux 12 (bookworm) 64-bit"), &window);
        line->move(9, 42);
    }
    window.show();
    return QApplication::exec();
}

// The yardstick for kavrelapp's start-up: the plainest Qt Widgets window of the main
// window's size, titled "Kavrel reference". bench/startup.sh launches both in turn.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kavrel reference"));
    window.setFixedSize(521, 251);
    window.show();
    return QApplication::exec();
}

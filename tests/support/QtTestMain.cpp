// main() for widget tests: one QApplication (offscreen in the tests' environment) around
// the GoogleTest run.
#include <gtest/gtest.h>
#include <QApplication>
#include <QString>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform cannot grab the mouse for real and says so at every grab; Qt
// still routes the mouse to the grabbing widget, which is what the tests look at. It also
// says so for every dialog whose size hints it cannot pass on.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("does not support grabbing the mouse")) ||
        message.contains(QLatin1String("does not support propagateSizeHints"))) {
        return;
    }
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char **argv) {
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

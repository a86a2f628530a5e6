// main() for widget tests: one QApplication (offscreen in the tests' environment) around
// the GoogleTest run.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ProgramFont.h"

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

// A modal window that nobody answers would hold its exec() for ever, and the test with it.
// One that stays the active modal window this long fails the running test and is closed.
void watchUnansweredModals(QApplication &app) {
    static QPointer<QWidget> watched;
    static QDeadlineTimer deadline;
    auto *watchdog = new QTimer(&app);
    QObject::connect(watchdog, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != watched) {
            watched = modal;
            deadline.setRemainingTime(30'000);
        } else if (modal != nullptr && deadline.hasExpired()) {
            ADD_FAILURE() << "modal window left unanswered: " << modal->metaObject()->className()
                          << " \"" << modal->windowTitle().toStdString() << '"';
            modal->close();
        }
    });
    watchdog->start(1000);
}

}  // namespace

int main(int argc, char **argv) {
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    // The program's own font, registered as the program registers it: what the windows
    // measure on a fallback font proves nothing.
    kavrel::registerProgramFont();
    watchUnansweredModals(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

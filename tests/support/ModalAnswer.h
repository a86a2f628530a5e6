// Answers a modal window that a handler is about to open, as a user would: the answer runs
// from the event loop once a window of the wanted class is the active modal one.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace kavrel::test {

// Waits (up to five seconds, without blocking) for a modal window of class T other than
// the one active now, then hands it to the answer. Returns at once.
template <class T>
void answerModal(std::function<void(T *)> answer) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal != nullptr && modal != before.data() && modal->isVisible()) {
            poll->deleteLater();
            poll->stop();
            answer(modal);
        } else if (++*tries > 500) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

}  // namespace kavrel::test

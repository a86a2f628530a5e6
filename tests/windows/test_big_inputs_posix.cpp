// The Encode window's file conversions that go on as long as the test wants, through FIFOs:
// the window stays free, Close stops them, and a blocked pipe does not hold Close.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "ConversionWindowTest.h"
#include "ModalAnswer.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "ThreadWaits.h"
#include "clsBASE64.h"
#include "frmENCODE.h"

using kavrel::test::answerModal;
using kavrel::test::click;
using kavrel::test::readAll;
using kavrel::test::ThreadState;

namespace {

class EncodeBig : public kavrel::test::ConversionWindowTest<frmENCODE> {
protected:
    EncodeBig() : ConversionWindowTest("optEncode", "txtEnc") {}
};

// Feeds a FIFO until told to stop or until its reader goes: an input that lasts as long
// as the test wants.
class FifoFeeder {
public:
    explicit FifoFeeder(const QString &path) : path_(QFile::encodeName(path).toStdString()) {
        std::signal(SIGPIPE, SIG_IGN);
        ::mkfifo(path_.c_str(), 0600);
        thread_ = std::thread([this] { feed(); });
    }
    ~FifoFeeder() {
        stop_ = true;
        thread_.join();
    }
    std::uint64_t written() const { return written_; }

private:
    void feed() {
        int fd = -1;
        while (!stop_ && fd < 0) {
            fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // ENXIO: no reader yet
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const std::string block(64 * 1024, 'k');
        while (!stop_ && fd >= 0) {
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n < 0 && errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else if (n < 0) {
                break;  // the reader went
            } else {
                written_ += static_cast<std::uint64_t>(n);
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> written_{0};
    std::thread thread_;
};

enum class Stop { CloseButton, TitleBarClose, MainWindowUnload };

// A conversion that goes on (an endless pipe) shows its progress, leaves the window's
// event loop free and only Close to press, and stopping it writes nothing.
TEST_F(EncodeBig, AFileConversionLeavesTheWindowFreeAndCloseStopsIt) {
    for (const Stop stop : {Stop::CloseButton, Stop::TitleBarClose, Stop::MainWindowUnload}) {
        if (window == nullptr) {
            window = std::make_unique<frmENCODE>(&owner);
            ASSERT_TRUE(kavrel::test::showActive(window.get()));
        }
        kavrel::test::TempDir dir;
        const QString target = dir.write("out.b64", "precious");
        FifoFeeder feeder(dir.path("endless"));
        fileBox()->setText(dir.path("endless"));
        click(option(0));
        kavrel::test::chooseReplacing(target);
        click(button("cmdEncode"));
        ASSERT_TRUE(window->isConverting());
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        // The input never ends, so all this happens while the file converts.
        ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks > 10; }, 5000))
            << "the window's event loop ran the timer " << ticks << " times";
        ASSERT_TRUE(QTest::qWaitFor([&feeder] { return feeder.written() > 1024 * 1024; }, 10000))
            << "only " << feeder.written() << " bytes went into the pipe";
        ASSERT_TRUE(window->isConverting());
        // An input of unknown length counts its bytes.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return status().startsWith("FILE Encoding... ") && status().endsWith("B"); },
            5000))
            << "the status line says \"" << status().toStdString() << '"';
        for (const char *name :
             {"cmdBrowse", "cmdUrlPaste", "cmdTextPaste", "cmdEncode", "cmdCopy", "cmdView"}) {
            EXPECT_FALSE(button(name)->isButtonEnabled()) << name;
        }
        EXPECT_TRUE(button("cmdClose")->isButtonEnabled());
        EXPECT_FALSE(option(1)->isEnabled());
        EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);

        switch (stop) {
            case Stop::CloseButton:
                click(button("cmdClose"));
                break;
            case Stop::TitleBarClose:
                window->close();
                break;
            case Stop::MainWindowUnload:
                kavrel::unloadProgramWindows();
                break;
        }
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isConverting());
        EXPECT_EQ(readAll(target), "precious");
        EXPECT_EQ(dir.entries(), (QStringList{"endless", "out.b64"})) << "no temporary file";
        window.reset();
    }
}

// A conversion stuck in the system (a pipe as input nobody writes to, a pipe as output
// nobody reads) does not hold up Close: the window goes at once, and what comes later to
// the pipe finds nothing written after Close.
TEST_F(EncodeBig, CloseDuringABlockedPipeAnswersAtOnceAndWritesNothingAfter) {
    for (const bool pipeIsOutput : {false, true}) {
        window = std::make_unique<frmENCODE>(&owner);
        ASSERT_TRUE(kavrel::test::showActive(window.get()));
        kavrel::test::TempDir dir;
        // Named as the Save dialog names an encoded file, so that it is the output as typed.
        const QString fifo = dir.path("pipe.b64");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString input =
            pipeIsOutput ? dir.write("in.bin", QByteArray(2 * 1024 * 1024, 'q')) : fifo;
        const QString output = pipeIsOutput ? fifo : dir.write("out.b64", "precious");
        fileBox()->setText(input);
        click(option(0));
        kavrel::test::chooseReplacing(output);
        const QList<ThreadState> before = kavrel::test::threadStates();
        click(button("cmdEncode"));
        ASSERT_TRUE(window->isConverting());
        // The work's own thread, waiting in the system for the other end of the pipe.
        qint64 worker = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const ThreadState &thread : kavrel::test::unnamedThreadsSince(before)) {
                    if (kavrel::test::waitsOnAPipe(thread.wait)) {
                        worker = thread.id;
                    }
                }
                return worker != 0;
            },
            10000))
            << "new threads: " << kavrel::test::describe(kavrel::test::unnamedThreadsSince(before))
            << "; converting: " << window->isConverting() << ", the status line says \""
            << status().toStdString() << '"';
        QElapsedTimer closing;
        closing.start();
        click(button("cmdClose"));
        EXPECT_LT(closing.elapsed(), 1000) << "the old wait was 5 s";
        EXPECT_FALSE(window->isVisible());
        window.reset();

        // The other end of the pipe comes after Close; once the work's thread has ended,
        // nothing can come of it any more.
        const int other = ::open(QFile::encodeName(fifo).constData(),
                                 (pipeIsOutput ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
        const int openError = errno;
        if (pipeIsOutput) {
            ASSERT_GE(other, 0);
        } else if (other >= 0) {
            ::close(other);  // a writer that went at once: the stopped work met the end
        } else {
            // Nobody reads: the stopped work gave its wait for a writer up.
            EXPECT_EQ(openError, ENXIO) << std::strerror(openError);
        }
        const bool ended =
            QTest::qWaitFor([worker] { return kavrel::test::threadEnded(worker); }, 10000);
        if (pipeIsOutput) {
            char byte = 0;
            EXPECT_EQ(::read(other, &byte, 1), 0) << "nothing written after Close, no writer left";
            ::close(other);
            EXPECT_EQ(dir.entries(), (QStringList{"in.bin", "pipe.b64"})) << "no temporary file";
        } else {
            EXPECT_EQ(readAll(output), "precious");
            EXPECT_EQ(dir.entries(), (QStringList{"out.b64", "pipe.b64"})) << "no temporary file";
        }
        ASSERT_TRUE(ended) << "the work's thread goes on: "
                           << kavrel::test::describe(kavrel::test::unnamedThreadsSince(before));
    }
}

}  // namespace

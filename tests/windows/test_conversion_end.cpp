// The end of a file conversion and a stop that meets it: progress that reaches the window
// whatever the input, a stop that keeps the old output while the new one is only being
// made durable, and a window that tells the truth when the stop came too late.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "ConversionWindowTest.h"
#include "QStringPrinter.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "frmENCODE.h"
#include "work/BackgroundJob.h"

using kavrel::BackgroundJob;
using kavrel::test::click;

namespace {

// Holds the work at one point until the test lets it go on.
class Gate {
public:
    void reach() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.wait(lock, [this] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// What a piece of work saw, shared with it: it may outlive the job.
struct Seen {
    Gate gate;
    std::atomic<bool> ended{false};
    std::atomic<bool> published{false};
    std::atomic<bool> lastProgressAnswer{true};
};

TEST(BackgroundJobProgress, BytesOfAnInputWithoutLengthReachTheWindow) {
    BackgroundJob job;
    QSignalSpy progress(&job, &BackgroundJob::progress);
    auto seen = std::make_shared<Seen>();
    job.start([seen](const BackgroundJob::Control &control) {
        for (std::uint64_t done = 1000; done <= 3000; done += 1000) {
            control.progress(done, std::nullopt);
        }
        seen->gate.reach();
        return false;
    });
    const auto reported = [&progress](quint64 bytes) {
        for (const QList<QVariant> &each : progress) {
            if (each.at(0).toInt() == -1 && each.at(1).toULongLong() == bytes) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported(3000); }, 5000))
        << progress.size() << " reports, none of 3000 bytes of unknown length";
    seen->gate.open();
}

struct StopRow {
    const char *name;
    bool stopBeforeTheGate;  // else once the gate has let the work through
    bool stopInTime;
    bool published;
};

class BackgroundJobStop : public ::testing::TestWithParam<StopRow> {};

TEST_P(BackgroundJobStop, AStopKeepsTheOutputUntilItIsBeingPutInPlace) {
    const StopRow &row = GetParam();
    BackgroundJob job;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    auto seen = std::make_shared<Seen>();
    const bool before = row.stopBeforeTheGate;
    job.start([seen, before](const BackgroundJob::Control &control) {
        if (before) {
            seen->gate.reach();  // the new content being made durable
        }
        const bool through = control.publish();
        if (!before) {
            seen->gate.reach();  // the new content taking the output's name
        }
        seen->published = through;
        seen->lastProgressAnswer = control.progress(1, std::nullopt);
        seen->ended = true;
        return through;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->gate.reached(); }, 5000));
    EXPECT_EQ(job.stop(), row.stopInTime);
    EXPECT_EQ(job.isRunning(), !row.stopInTime);
    seen->gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->ended.load(); }, 5000));
    EXPECT_EQ(seen->published.load(), row.published);
    EXPECT_EQ(seen->lastProgressAnswer.load(), !row.stopInTime) << "the work hears of the stop";
    if (row.stopInTime) {
        // The end of a stopped job is not reported: the next job's end is the first one
        // heard of.
        job.start([](const BackgroundJob::Control &) { return true; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BackgroundJobStop,
    ::testing::Values(StopRow{"whileTheContentIsMadeDurable", true, true, false},
                      StopRow{"onceItIsBeingPutInPlace", false, false, true}),
    [](const ::testing::TestParamInfo<StopRow> &row) { return std::string(row.param.name); });

// The Encode window with its conversion held at the end: either while the new content is
// made durable (before the output may change) or while it is put in place (after).
class HeldEncode : public frmENCODE {
public:
    using frmENCODE::frmENCODE;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    bool holdAfterTheGate = false;

protected:
    kavrel::BackgroundJob::Work fileWork(const QString &inputPath,
                                         const QString &outputPath) override {
        BackgroundJob::Work real = frmENCODE::fileWork(inputPath, outputPath);
        return [real, seen = seen, after = holdAfterTheGate](const BackgroundJob::Control &job) {
            BackgroundJob::Control held = job;
            held.publish = [&job, seen, after] {
                if (!after) {
                    seen->gate.reach();
                }
                const bool through = job.publish();
                if (after) {
                    seen->gate.reach();
                }
                return through;
            };
            const bool written = real(held);
            seen->ended = true;
            return written;
        };
    }
};

class EncodeEnd : public kavrel::test::ConversionWindowTest<HeldEncode> {
protected:
    EncodeEnd() : ConversionWindowTest("optEncode", "txtEnc") {}

    // Starts encoding a file over an existing output, and waits until it is held.
    void startHeld(bool afterTheGate) {
        window->holdAfterTheGate = afterTheGate;
        input = dir.write("data.bin", QByteArray(100000, 'k'));
        output = dir.write("data.bin.b64", "the old output");
        fileBox()->setText(input);
        click(option(0));
        kavrel::test::chooseReplacing(output);
        click(button("cmdEncode"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->seen->gate.reached(); }, 30000))
            << "status: " << status().toStdString();
    }

    kavrel::test::TempDir dir;
    QString input;
    QString output;
};

TEST_F(EncodeEnd, CloseWhileTheOutputIsMadeDurableKeepsTheOldOutput) {
    startHeld(false);
    const std::shared_ptr<Seen> seen = window->seen;
    click(button("cmdClose"));
    EXPECT_FALSE(window->isVisible()) << "Close does not wait for the conversion";
    seen->gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->ended.load(); }, 10000));
    EXPECT_EQ(kavrel::test::readAll(output), "the old output");
    EXPECT_EQ(dir.entries(), (QStringList{"data.bin", "data.bin.b64"})) << "no temporary file";
}

TEST_F(EncodeEnd, CloseOnceTheOutputIsBeingPutInPlaceSaysItWasWritten) {
    startHeld(true);
    const std::shared_ptr<Seen> seen = window->seen;
    click(button("cmdClose"));
    EXPECT_TRUE(window->isVisible()) << "the window went while its output was being written";
    seen->gate.open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isConverting(); }, 10000));
    EXPECT_EQ(status(), "FILE successfully Encoded as: data.bin.b64");
    EXPECT_NE(kavrel::test::readAll(output), "the old output");
    // And now it closes.
    click(button("cmdClose"));
    EXPECT_FALSE(window->isVisible());
}

}  // namespace

// EncodeFile and DecodeFile where only a POSIX system can set the scene: mode bits, root's
// reach, a file size limit that stops a write half way, the moment a replaced output is
// put in place, and FIFOs whose other end does not come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileConversion.h"
#include "Reference.h"
#include "TempDir.h"
#include "clsBASE64.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;
using namespace kavrel::b64;

namespace {

constexpr bool kOverwrite = true;

Endpoint file(const QString &path) {
    return Endpoint::file(QFile::encodeName(path).toStdString());
}

// The mode bits of a replaced output stay as they were.
TEST(FileCodec, ReplacedOutputKeepsItsPermissions) {
    TempDir dir;
    const QString out = dir.write("out", "old");
    ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner));
    clsBASE64 engine;
    ASSERT_TRUE(engine.EncodeFile(dir.write("in", "ab"), out, kOverwrite));
    EXPECT_EQ(QFile::permissions(out) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// An input that cannot be read fails and writes nothing: a folder, which no one reads as
// a file, and a file without read permission, which only root reads anyway.
TEST(FileCodec, UnreadableInputFails) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path("")).mkdir("folder"));
    const QString locked = dir.write("locked", "abcdef");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    for (const QString &name : {QStringLiteral("folder"), QStringLiteral("locked")}) {
        if (name == "locked" && geteuid() == 0) {
            continue;  // root reads every file
        }
        clsBASE64 engine;
        EXPECT_FALSE(engine.EncodeFile(dir.path(name), dir.path("out"), kOverwrite))
            << name.toStdString();
        EXPECT_FALSE(engine.DecodeFile(dir.path(name), dir.path("out"), kOverwrite))
            << name.toStdString();
        EXPECT_TRUE(engine.FileFailure().startsWith("Cannot read " + name))
            << engine.FileFailure().toStdString();
        EXPECT_FALSE(QFile::exists(dir.path("out"))) << name.toStdString();
    }
}

// A write that fails half way (here: the file size limit) leaves the old output intact.
TEST(FileCodec, WriteFailureKeepsTheOldOutputAndLeavesNoTemporaryFile) {
    TempDir dir;
    const QString in = dir.write("in", kavrel::test::randomBytes(200000, 9));
    const QString out = dir.write("out", "precious");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    clsBASE64 engine;
    const FileConversion result =
        convertFile(Direction::Encode, file(in), file(out), kOverwrite, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(result.outcome, FileOutcome::CannotReplace);
    EXPECT_EQ(readAll(out), "precious");
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
}

constexpr auto kBound = std::chrono::seconds(10);

mode_t modeOf(const QString &path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// The temporary files (".kavrel-...") in the folder.
QStringList temporaries(const TempDir &dir) {
    QStringList found;
    for (const QString &name : dir.entries()) {
        if (name.startsWith(".kavrel-")) {
            found << name;
        }
    }
    return found;
}

// Forces the named temporary file for as long as it lives, where a row asks for it.
class NamedTemporary {
public:
    explicit NamedTemporary(bool named) : named_(named) {
        if (named_) {
            ::setenv("KAVREL_NAMED_TEMPORARY", "1", 1);
        }
    }
    ~NamedTemporary() {
        if (named_) {
            ::unsetenv("KAVREL_NAMED_TEMPORARY");
        }
    }
    NamedTemporary(const NamedTemporary &) = delete;
    NamedTemporary &operator=(const NamedTemporary &) = delete;

private:
    bool named_;
};

// What the folder looked like when the last question before the output's name changed
// was asked.
struct AtTheGate {
    int asked = 0;
    QByteArray output;         // the old output's content then
    QStringList temporaries;   // the temporary files then
    QByteArray temporary;      // the named one's content
    mode_t temporaryMode = 0;  // and its mode
};

AtTheGate look(const TempDir &dir, AtTheGate seen) {
    ++seen.asked;
    seen.output = readAll(dir.path("out"));
    seen.temporaries = temporaries(dir);
    if (seen.temporaries.size() == 1) {
        seen.temporary = readAll(dir.path(seen.temporaries.front()));
        seen.temporaryMode = modeOf(dir.path(seen.temporaries.front()));
    }
    return seen;
}

struct GateRow {
    const char *name;
    bool named;    // the named temporary file instead of an unnamed one
    bool answer;   // what the gate says
    bool viaGate;  // asked through the gate; else the progress observer's last question
};

void PrintTo(const GateRow &row, std::ostream *os) {
    *os << row.name;
}

class PublishGateTable : public ::testing::TestWithParam<GateRow> {};

// The last question comes when the new content is whole, durable and carries the old
// output's mode, while the name still leads to the old content: no answered stop can be
// overtaken by the replace. A stop leaves the old output byte for byte and nothing else;
// a go puts the new content in place.
TEST_P(PublishGateTable, IsAskedOnceTheContentIsDurableAndDecidesTheReplace) {
    const GateRow &row = GetParam();
    const NamedTemporary forced(row.named);
    TempDir dir;
    const QByteArray old("precious\0old\r\n", 15);
    const QString in = dir.write("in", QByteArray(100000, 'x'));
    const QString out = dir.write("out", old);
    ASSERT_TRUE(QFile::setPermissions(
        out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray encoded = kavrel::test::referenceEncode(QByteArray(100000, 'x'));

    AtTheGate seen;
    std::size_t blocks = 0;
    const FileProgress progress = [&](std::uint64_t read, std::optional<std::uint64_t> length) {
        EXPECT_EQ(seen.asked, 0) << "nothing is asked after the last question";
        if (row.viaGate || read < *length || ++blocks == 1) {
            return true;
        }
        seen = look(dir, seen);
        return row.answer;
    };
    const PublishGate gate = [&] {
        seen = look(dir, seen);
        return row.answer;
    };
    const FileConversion result =
        convertFile(Direction::Encode, file(in), file(out), kOverwrite, 4096, progress, {},
                    row.viaGate ? gate : PublishGate());

    EXPECT_EQ(seen.asked, 1);
    EXPECT_EQ(seen.output, old) << "the name still led to the old content";
    if (row.named) {
        ASSERT_EQ(seen.temporaries.size(), 1) << seen.temporaries.join(' ').toStdString();
        EXPECT_EQ(seen.temporary, encoded) << "whole";
        EXPECT_EQ(seen.temporaryMode, 0644u) << "with the old output's mode, set before the sync";
    } else {
        EXPECT_EQ(seen.temporaries, QStringList()) << "an unnamed file has no name yet";
    }
    EXPECT_EQ(result.outcome, row.answer ? FileOutcome::Written : FileOutcome::Stopped);
    EXPECT_EQ(readAll(out), row.answer ? encoded : old);
    EXPECT_EQ(modeOf(out), 0644u);
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PublishGateTable,
                         ::testing::Values(GateRow{"unnamed_gate_stops", false, false, true},
                                           GateRow{"unnamed_gate_goes", false, true, true},
                                           GateRow{"named_gate_stops", true, false, true},
                                           GateRow{"named_gate_goes", true, true, true},
                                           GateRow{"named_observer_stops", true, false, false},
                                           GateRow{"named_observer_goes", true, true, false},
                                           GateRow{"unnamed_observer_stops", false, false, false},
                                           GateRow{"unnamed_observer_goes", false, true, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// The facade passes the gate on: a stop there keeps the old file and is no failure to
// report; a go writes it. Saved bytes are no different.
TEST(FileCodec, FacadeMethodsPassThePublishGateOn) {
    for (const bool named : {false, true}) {
        const NamedTemporary forced(named);
        TempDir dir;
        const QString in = dir.write("in", "abcd");
        const QString b64 = dir.write("in.b64", "YWJjZA==");
        const QString out = dir.write("out", "old");
        using Call = std::function<bool(clsBASE64 &, const PublishGate &)>;
        const std::pair<const char *, Call> calls[] = {
            {"EncodeFile",
             [&](clsBASE64 &e, const PublishGate &g) {
                 return e.EncodeFile(in, out, true, {}, g);
             }},
            {"DecodeFile",
             [&](clsBASE64 &e, const PublishGate &g) {
                 return e.DecodeFile(b64, out, true, {}, g);
             }},
            {"SaveBytes",
             [&](clsBASE64 &e, const PublishGate &g) { return e.SaveBytes("abcd", out, {}, g); }},
        };
        for (const auto &[name, call] : calls) {
            const std::string what = std::string(name) + (named ? " named" : " unnamed");
            clsBASE64 engine;
            int asked = 0;
            EXPECT_FALSE(call(engine, [&] {
                ++asked;
                EXPECT_EQ(readAll(out), "old") << what;
                return false;
            })) << what;
            EXPECT_EQ(asked, 1) << what;
            EXPECT_EQ(engine.FileFailure(), QString()) << what;
            EXPECT_EQ(readAll(out), "old") << what;
            EXPECT_EQ(dir.entries(), QStringList({"in", "in.b64", "out"})) << what;

            EXPECT_TRUE(call(engine, [&] { return ++asked > 0; })) << what;
            EXPECT_EQ(asked, 2) << what;
            EXPECT_EQ(readAll(out), name == std::string("EncodeFile") ? "YWJjZA==" : "abcd")
                << what;
            EXPECT_EQ(dir.entries(), QStringList({"in", "in.b64", "out"})) << what;
            dir.write("out", "old");
        }
    }
}

// Saved bytes hear of their last block only once it is durable: a stop answered then still
// keeps the old file.
TEST(FileCodec, SavedBytesHearOfTheirLastBlockOnceItIsDurable) {
    const NamedTemporary forced(true);
    TempDir dir;
    const QString out = dir.write("out", "old");
    ASSERT_TRUE(QFile::setPermissions(
        out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bytes(3 * 1024 * 1024, 'b');
    AtTheGate seen;
    std::vector<std::uint64_t> told;
    clsBASE64 engine;
    EXPECT_FALSE(
        engine.SaveBytes(bytes, out, [&](std::uint64_t done, std::optional<std::uint64_t>) {
            told.push_back(done);
            if (done < static_cast<std::uint64_t>(bytes.size())) {
                return true;
            }
            seen = look(dir, seen);
            return false;
        }));
    ASSERT_EQ(seen.asked, 1);
    EXPECT_EQ(told.front(), 0u);
    EXPECT_EQ(told.back(), static_cast<std::uint64_t>(bytes.size()));
    ASSERT_EQ(seen.temporaries.size(), 1);
    EXPECT_EQ(seen.temporary, bytes);
    EXPECT_EQ(seen.temporaryMode, 0644u);
    EXPECT_EQ(engine.FileFailure(), QString());
    EXPECT_EQ(readAll(out), "old");
    EXPECT_EQ(dir.entries(), QStringList({"out"}));
}

// A progress observer for a conversion on another thread: counts its questions, lets the
// test wait for them, and answers "stop" once told to.
class RemoteObserver {
public:
    FileProgress progress() {
        return [this](std::uint64_t, std::optional<std::uint64_t>) {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++asked_;
            changed_.notify_all();
            return !stop_;
        };
    }
    // Whether it was asked at least n times within the bound.
    bool waitUntilAsked(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kBound, [&] { return asked_ >= n; });
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int asked_ = 0;
    bool stop_ = false;
};

QString makeFifo(const TempDir &dir, const QString &name) {
    const QString path = dir.path(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

struct FifoRow {
    const char *name;
    bool fifoIsInput;  // else the output
};

void PrintTo(const FifoRow &row, std::ostream *os) {
    *os << row.name;
}

class FifoWithoutOtherEnd : public ::testing::TestWithParam<FifoRow> {};

// An open that waits for a FIFO's other end asks the observer as it waits, and a stop ends
// the conversion: nothing is written, the old output stays, and a reader that comes later
// meets the end at once.
TEST_P(FifoWithoutOtherEnd, WaitsAskingTheObserverAndEndsOnAStop) {
    const bool fifoIsInput = GetParam().fifoIsInput;
    std::signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    const QString fifo = makeFifo(dir, "pipe");
    const QString in = fifoIsInput ? fifo : dir.write("in", "abcd");
    const QString out = fifoIsInput ? dir.write("out", "old") : fifo;
    RemoteObserver observer;
    auto conversion = std::async(std::launch::async, [&] {
        return convertFile(Direction::Encode, file(in), file(out), kOverwrite, kDefaultBlockBytes,
                           observer.progress());
    });
    EXPECT_TRUE(observer.waitUntilAsked(2)) << "asked while it waits";
    observer.stop();
    const bool ended = conversion.wait_for(kBound) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the stop ends the wait";
    if (!ended) {
        // Come as the other end, so that the test itself can end.
        const int other = ::open(QFile::encodeName(fifo).constData(),
                                 (fifoIsInput ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
        ::close(other);
    }
    const FileConversion result = conversion.get();
    EXPECT_EQ(result.outcome, FileOutcome::Stopped);
    EXPECT_EQ(result.reason, "");
    if (fifoIsInput) {
        EXPECT_EQ(readAll(out), "old");
        EXPECT_EQ(dir.entries(), QStringList({"out", "pipe"}));
    } else {
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        char byte = 0;
        EXPECT_EQ(::read(reader, &byte, 1), 0) << "no writer is left, and nothing was written";
        ::close(reader);
        EXPECT_EQ(dir.entries(), QStringList({"in", "pipe"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, FifoWithoutOtherEnd,
                         ::testing::Values(FifoRow{"input", true}, FifoRow{"output", false}),
                         [](const auto &row) { return std::string(row.param.name); });

// The saved bytes' FIFO without a reader is given up alike.
TEST(FileCodec, SavingOntoAFifoWithoutReaderEndsOnAStop) {
    TempDir dir;
    const QString fifo = makeFifo(dir, "pipe");
    RemoteObserver observer;
    std::signal(SIGPIPE, SIG_IGN);
    clsBASE64 engine;
    auto save = std::async(std::launch::async,
                           [&] { return engine.SaveBytes("abcd", fifo, observer.progress()); });
    EXPECT_TRUE(observer.waitUntilAsked(2));
    observer.stop();
    const bool ended = save.wait_for(kBound) == std::future_status::ready;
    EXPECT_TRUE(ended);
    if (!ended) {
        ::close(::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK));
    }
    EXPECT_FALSE(save.get());
    EXPECT_EQ(engine.FileFailure(), QString()) << "a stop, not a failure";
}

struct LateRow {
    const char *name;
    QByteArray written;  // what the writer that comes late writes
    FileOutcome outcome;
};

void PrintTo(const LateRow &row, std::ostream *os) {
    *os << row.name;
}

class FifoInputWriterComesLate : public ::testing::TestWithParam<LateRow> {};

// A writer that comes while the conversion waits is read to its end, as if the open had
// waited for it; one that writes nothing leaves an empty input.
TEST_P(FifoInputWriterComesLate, IsReadToItsEnd) {
    const LateRow &row = GetParam();
    TempDir dir;
    const QString fifo = makeFifo(dir, "in");
    const QString out = dir.path("out");
    RemoteObserver observer;
    auto conversion = std::async(std::launch::async, [&] {
        return convertFile(Direction::Encode, file(fifo), file(out), kOverwrite, 4096,
                           observer.progress());
    });
    EXPECT_TRUE(observer.waitUntilAsked(1)) << "asked while it waits for the writer";
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(writer, 0);
    for (qsizetype done = 0; done < row.written.size();) {
        const ssize_t put = ::write(writer, row.written.constData() + done,
                                    static_cast<std::size_t>(row.written.size() - done));
        ASSERT_GT(put, 0);
        done += put;
    }
    ::close(writer);
    ASSERT_EQ(conversion.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(conversion.get().outcome, row.outcome);
    if (row.outcome == FileOutcome::Written) {
        EXPECT_EQ(readAll(out), kavrel::test::referenceEncode(row.written));
    } else {
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, FifoInputWriterComesLate,
                         ::testing::Values(LateRow{"two_bytes", "ab", FileOutcome::Written},
                                           LateRow{"more_than_a_pipe_holds",
                                                   kavrel::test::randomBytes(300000, 3),
                                                   FileOutcome::Written},
                                           LateRow{"nothing", "", FileOutcome::TooShort}),
                         [](const auto &row) { return std::string(row.param.name); });

// A reader that comes while the conversion waits gets the whole conversion.
TEST(FileCodec, FifoOutputReaderThatComesLateGetsTheConversion) {
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(300000, 4);
    const QString in = dir.write("in", bytes);
    const QString fifo = makeFifo(dir, "out");
    RemoteObserver observer;
    auto conversion = std::async(std::launch::async, [&] {
        return convertFile(Direction::Encode, file(in), file(fifo), kOverwrite, 4096,
                           observer.progress());
    });
    EXPECT_TRUE(observer.waitUntilAsked(1)) << "asked while it waits for the reader";
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    QByteArray got;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) {
        got.append(buffer, n);
    }
    ::close(reader);
    ASSERT_EQ(conversion.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(conversion.get().outcome, FileOutcome::Written);
    EXPECT_EQ(got, kavrel::test::referenceEncode(bytes));
}

}  // namespace

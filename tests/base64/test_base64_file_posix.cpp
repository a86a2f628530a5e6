// EncodeFile and DecodeFile where only a POSIX system can set the scene: mode bits, root's
// reach, a file size limit that stops a write half way, and the moment a replaced output
// is put in place.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>
#include <cstdlib>
#include <string>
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

}  // namespace

// EncodeFile and DecodeFile where only a POSIX system can set the scene: mode bits, root's
// reach, and a file size limit that stops a write half way.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>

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

}  // namespace

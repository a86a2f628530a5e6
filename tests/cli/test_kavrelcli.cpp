// kavrelcli as a script uses it: exit status, messages and the files it writes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Reference.h"
#include "TempDir.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;

namespace {

struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

CliRun kavrelcli(const QStringList &args) {
    QProcess process;
    process.start(KAVRELCLI_PATH, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(Kavrelcli, EncodesAndDecodesFiles) {
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(100000, 3);
    const QString in = dir.write("in.bin", bytes);
    CliRun run = kavrelcli({"encode", in, dir.path("in.b64")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(readAll(dir.path("in.b64")), kavrel::test::referenceEncode(bytes));
    run = kavrelcli({"decode", dir.path("in.b64"), dir.path("back.bin")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readAll(dir.path("back.bin")), bytes);
}

struct FailRow {
    const char *name;
    const char *command;
    QByteArray input;  // empty: no input file at all
    const char *message;
};

void PrintTo(const FailRow &r, std::ostream *os) {
    *os << r.name;
}

class KavrelcliFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(KavrelcliFailure, ExitsWithOneAndNamesWhatFailed) {
    const FailRow &row = GetParam();
    TempDir dir;
    const QString in = row.input.isNull() ? dir.path("missing") : dir.write("in", row.input);
    const QString out =
        row.command == QByteArray("readonly") ? dir.write("out", "old") : dir.path("out");
    if (row.command == QByteArray("readonly")) {
        ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner));
    }
    const QString command = row.command == QByteArray("readonly") ? "encode" : row.command;
    const CliRun run = kavrelcli({command, in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("kavrelcli: " + QByteArray(row.message)))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << "one line";
    if (row.command == QByteArray("readonly")) {
        EXPECT_EQ(readAll(out), "old");
    } else {
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliFailure,
    ::testing::Values(FailRow{"missing input", "encode", QByteArray(), "cannot read"},
                      FailRow{"empty input", "encode", QByteArray(""), "input too short"},
                      FailRow{"one byte", "decode", QByteArray("Y"), "input too short"},
                      FailRow{"not Base64", "decode", QByteArray("YWJj "), "not decodable"},
                      FailRow{"one decoded byte", "decode", QByteArray("QQ=="), "not decodable"},
                      FailRow{"read-only output", "readonly", QByteArray("abcd"),
                              "cannot replace"}));

// A failed decode says why on its one line; one that read characters as zero bits warns
// and still succeeds.
TEST(Kavrelcli, DecodeSaysWhereAndWhy) {
    TempDir dir;
    CliRun run = kavrelcli({"decode", dir.write("short.b64", "YWJj\r\nZA=\r\n"), dir.path("a")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: not decodable: " + dir.path("short.b64").toStdString() +
                  " is not Base64 of two bytes or more: 7 bytes without line breaks, not whole "
                  "groups of four: 1 byte missing or 3 bytes too many; the unfinished group "
                  "begins at line 2, column 1, offset 6\n");
    run = kavrelcli({"decode", dir.write("stray.b64", "YW Jj\r\nZA=="), dir.path("b")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.endsWith("the first character outside the Base64 alphabet is U+0020 at "
                         "line 1, column 3, offset 2\n"))
        << run.err.toStdString();
    run = kavrelcli({"decode", dir.write("zero.b64", "YW!j\r\nZA=="), dir.path("c")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: warning: " + dir.path("zero.b64").toStdString() +
                  ": decoded with 1 character outside the Base64 alphabet read as zero bits, "
                  "the first '!' (U+0021) at line 1, column 3, offset 2\n");
    EXPECT_EQ(readAll(dir.path("c")).size(), 4);
}

TEST(Kavrelcli, HelpVersionAndBadArguments) {
    CliRun run = kavrelcli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kavrelcli 1.3.0\n");
    run = kavrelcli({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("kavrelcli encode IN OUT"));
    for (const QStringList &bad :
         {QStringList{}, QStringList{"encode", "a"}, QStringList{"squash", "a", "b"},
          QStringList{"encode", "a", "b", "c"}}) {
        run = kavrelcli(bad);
        EXPECT_EQ(run.status, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("Usage: kavrelcli")) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// Runs kavrelcli with arguments given as bytes, which QProcess cannot pass on.
CliRun kavrelcliBytes(const std::vector<std::string> &args) {
    int err[2];
    EXPECT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        std::vector<char *> argv{const_cast<char *>(KAVRELCLI_PATH)};
        for (const std::string &arg : args) {
            argv.push_back(const_cast<char *>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(KAVRELCLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    QByteArray message;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(err[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, got);
    }
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, message};
}

TEST(Kavrelcli, WritesTheFileNamedByTheBytesGiven) {
    TempDir dir;
    const QString in = dir.write("in", "abcdef");
    const std::string folder = QFile::encodeName(dir.path("")).toStdString();
    const std::string name = "out\xff.b64";  // not UTF-8
    const CliRun run = kavrelcliBytes({"encode", in.toStdString(), folder + "/" + name});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<std::string> names;
    DIR *listing = ::opendir(folder.c_str());
    while (const dirent *entry = ::readdir(listing)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "out\xef\xbf\xbd.b64"), names.end());
    EXPECT_EQ(names.size(), 4u) << ". .. in and the output";
}

TEST(Kavrelcli, NamesInMessagesStayOnOneLine) {
    TempDir dir;
    const std::string folder = QFile::encodeName(dir.path("")).toStdString();
    struct Row {
        std::string name;
        const char *shown;
    };
    for (const Row &row : {Row{"two\nlines", "two\\x0Alines"}, Row{"tab\there", "tab\\x09here"},
                           Row{"byte\xff", "byte\\xFF"}, Row{"caf\xc3\xa9", "caf\xc3\xa9"},
                           Row{"back\\slash", "back\\\\slash"}}) {
        const CliRun run = kavrelcliBytes({"encode", folder + "/" + row.name, folder + "/out"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.shown)) << run.err.toStdString();
    }
}

TEST(Kavrelcli, StandardStreamsRoundTripThroughAPipeline) {
    TempDir dir;
    // Three blocks and a bit: the streams carry state across every block boundary.
    const QByteArray bytes = kavrel::test::randomBytes((3 << 20) + 77, 21);
    const QString in = dir.write("in.bin", bytes);
    QProcess shell;
    shell.start("bash", {"-c",
                         "set -o pipefail; cat \"$1\" | \"$2\" encode - - | tee \"$3\" | "
                         "\"$2\" decode - - | cat > \"$4\"",
                         "pipeline", in, KAVRELCLI_PATH, dir.path("mid.b64"), dir.path("back")});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(readAll(dir.path("mid.b64")), kavrel::test::referenceEncode(bytes));
    EXPECT_EQ(readAll(dir.path("back")), bytes);
    // The same exit status as for files.
    shell.start("bash", {"-c", "printf Y | \"$1\" decode - -", "short", KAVRELCLI_PATH});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(
        shell.readAllStandardError().startsWith("kavrelcli: input too short: standard input"));
}

struct SignalRow {
    const char *name;
    int signal;
    bool named;  // forced onto the named temporary file
};

void PrintTo(const SignalRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliInterrupted : public ::testing::TestWithParam<SignalRow> {};

// Stopped in the middle of a conversion, the tool leaves the old output and nothing else.
TEST_P(KavrelcliInterrupted, LeavesNothingBehind) {
    const SignalRow &row = GetParam();
    TempDir dir;
    const QString fifo = dir.path("in.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = dir.write("out", "old content");
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (row.named) {
        environment.insert("KAVREL_NAMED_TEMPORARY", "1");
    }
    cli.setProcessEnvironment(environment);
    cli.start(KAVRELCLI_PATH, {"encode", fifo, out});
    ASSERT_TRUE(cli.waitForStarted());
    // Two blocks in, and the pipe held open: the conversion waits mid-way.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 20, 'k');
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    // Its temporary file is open (named or not): the output is being written.
    const QString fds = QString("/proc/%1/fd").arg(cli.processId());
    bool writing = false;
    for (int wait = 0; wait < 500 && !writing; ++wait) {
        for (const QFileInfo &entry :
             QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = entry.symLinkTarget();
            writing = writing || (target.startsWith(dir.path("")) && !target.endsWith("in.fifo") &&
                                  !target.endsWith("/out"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(writing) << "the conversion never got to its output";
    ::kill(static_cast<pid_t>(cli.processId()), row.signal);
    ASSERT_TRUE(cli.waitForFinished(30000));
    ::close(fd);
    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(readAll(out), "old content");
    EXPECT_EQ(dir.entries(), QStringList({"in.fifo", "out"}));
}

INSTANTIATE_TEST_SUITE_P(Table, KavrelcliInterrupted,
                         ::testing::Values(SignalRow{"SIGKILL", SIGKILL, false},
                                           SignalRow{"SIGTERM", SIGTERM, false},
                                           SignalRow{"SIGTERM, named temporary", SIGTERM, true},
                                           SignalRow{"SIGINT, named temporary", SIGINT, true},
                                           SignalRow{"SIGHUP, named temporary", SIGHUP, true}));

}  // namespace

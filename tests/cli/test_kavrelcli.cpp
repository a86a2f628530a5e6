// kavrelcli as a script uses it: exit status, messages and the files it writes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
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

// Runs program with args, input on its standard input (then closed), in folder if given.
CliRun runProgram(const QString &program, const QStringList &args, const QByteArray &input = {},
                  const QString &folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, args);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

CliRun kavrelcli(const QStringList &args, const QByteArray &input = {},
                 const QString &folder = {}) {
    return runProgram(KAVRELCLI_PATH, args, input, folder);
}

// Runs a bash script; $1, $2... are args.
CliRun bash(const QString &script, const QStringList &args = {}) {
    return runProgram("bash", QStringList{"-c", script, "script"} + args);
}

std::string reason(int error) {
    return std::strerror(error);
}

QByteArray repeated(const char *text, qsizetype times) {
    return QByteArray(text).repeated(times);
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

// What each option makes of some bytes, given as files and through the standard streams.
struct LayoutRow {
    const char *name;
    QStringList args;  // the command and its options
    QByteArray input;
    QByteArray expected;
};

void PrintTo(const LayoutRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliLayout : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(KavrelcliLayout, WritesTheExpectedBytes) {
    const LayoutRow &row = GetParam();
    TempDir dir;
    const QString in = dir.write("in", row.input);
    CliRun run = kavrelcli(row.args + QStringList{in, dir.path("out")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(readAll(dir.path("out")), row.expected);
    run = kavrelcli(row.args, row.input);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out, row.expected);
}

// 0xFB 0xFF 0xBF encode to "+/+/": the two characters the alphabets differ in.
const QByteArray kEleven(
    "\xfb\xff\xbf"
    "abcdefgh");

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliLayout,
    ::testing::Values(
        LayoutRow{"no bytes", {"encode"}, "", ""}, LayoutRow{"one byte", {"encode"}, "x", "eA=="},
        LayoutRow{"two bytes", {"encode"}, "xy", "eHk="},
        LayoutRow{"eleven bytes", {"encode"}, kEleven, "+/+/YWJjZGVmZ2g="},
        LayoutRow{"one full line", {"encode"}, repeated("a", 54), repeated("YWFh", 18) + "\r\n"},
        LayoutRow{
            "a line and a bit", {"encode"}, repeated("a", 55), repeated("YWFh", 18) + "\r\nYQ=="},
        LayoutRow{"two full lines",
                  {"encode"},
                  repeated("a", 108),
                  repeated("YWFh", 18) + "\r\n" + repeated("YWFh", 18) + "\r\n"},
        LayoutRow{"-w 4", {"encode", "-w", "4"}, kEleven, "+/+/\r\nYWJj\r\nZGVm\r\nZ2g=\r\n"},
        LayoutRow{"-w4, one byte", {"encode", "-w4"}, "x", "eA==\r\n"},
        LayoutRow{"-w 4, no bytes", {"encode", "-w", "4"}, "", ""},
        LayoutRow{
            "--wrap=3", {"encode", "--wrap=3"}, kEleven, "+/+\r\n/YW\r\nJjZ\r\nGVm\r\nZ2g\r\n="},
        LayoutRow{"--wrap 5, a short line", {"encode", "--wrap", "5"}, "xyz", "eHl6"},
        LayoutRow{"-w 0", {"encode", "-w", "0"}, repeated("a", 55), repeated("YWFh", 18) + "YQ=="},
        LayoutRow{"-w 0, no bytes", {"encode", "-w", "0"}, "", ""},
        LayoutRow{"--lf", {"encode", "--lf"}, repeated("a", 55), repeated("YWFh", 18) + "\nYQ=="},
        LayoutRow{"--lf, one full line",
                  {"encode", "--lf"},
                  repeated("a", 54),
                  repeated("YWFh", 18) + "\n"},
        LayoutRow{"--url", {"encode", "--url"}, kEleven, "-_-_YWJjZGVmZ2g="},
        LayoutRow{"--no-pad", {"encode", "--no-pad"}, kEleven, "+/+/YWJjZGVmZ2g"},
        LayoutRow{"--no-pad, one byte", {"encode", "--no-pad"}, "x", "eA"},
        LayoutRow{"--no-pad, a whole group", {"encode", "--no-pad"}, "xyz", "eHl6"},
        LayoutRow{"--no-pad fills the line", {"encode", "--no-pad", "-w", "2"}, "x", "eA\r\n"},
        LayoutRow{"padding on a line of its own", {"encode", "-w", "2"}, "x", "eA\r\n==\r\n"},
        LayoutRow{"all four",
                  {"encode", "-w4", "--lf", "--url", "--no-pad"},
                  kEleven,
                  "-_-_\nYWJj\nZGVm\nZ2g"},
        LayoutRow{"--url --lf over lines",
                  {"encode", "--url", "--lf", "-w", "8"},
                  kEleven + "xy",
                  "-_-_YWJj\nZGVmZ2h4\neQ=="},
        LayoutRow{"decode nothing", {"decode"}, "", ""},
        LayoutRow{"decode a line break alone", {"decode"}, "\r\n", ""},
        LayoutRow{"decode one byte", {"decode"}, "QQ==", "A"}, LayoutRow{"-d", {"-d"}, "eA==", "x"},
        LayoutRow{"decode lines", {"decode"}, "YWJj\r\nZA==\r\n", "abcd"},
        LayoutRow{"decode lines ended three ways", {"decode"}, "YW\rJj\nZG\r\nVm\n", "abcdef"},
        LayoutRow{
            "decode one long line", {"decode"}, repeated("YWFh", 50) + "YQ==", repeated("a", 151)},
        LayoutRow{"decode + and /", {"decode"}, "+/+/YWJjZGVmZ2g=", kEleven},
        LayoutRow{"decode --url", {"decode", "--url"}, "-_-_YWJjZGVmZ2g=", kEleven},
        LayoutRow{"decode --url without padding", {"decode", "--url"}, "-_-_YWJjZGVmZ2g", kEleven},
        LayoutRow{"decode --url, one byte unpadded", {"decode", "--url"}, "eA", "x"},
        LayoutRow{"decode --url, one byte half padded", {"decode", "--url"}, "eA=", "x"},
        LayoutRow{"decode --url, padded", {"decode", "--url"}, "eA==", "x"},
        LayoutRow{"--ignore-space", {"decode", "--ignore-space"}, "YW Jj\tZA==", "abcd"},
        LayoutRow{"--ignore-space around", {"decode", "--ignore-space"}, " \tQQ== \t\r\n", "A"},
        LayoutRow{
            "--ignore-space --url", {"-d", "--ignore-space", "--url"}, "-_ -_", "\xfb\xff\xbf"},
        LayoutRow{"--lenient on clean text", {"decode", "--lenient"}, "YWJj\r\n", "abc"}));

// What --lenient makes of text that strict decoding refuses: the old rules, as the
// reference reads them, or nothing when even those fail.
std::optional<QByteArray> leniently(const QByteArray &text) {
    const kavrel::test::WholeDecode decoded = kavrel::test::referenceDecode(text);
    return decoded.decoded ? std::optional<QByteArray>(decoded.bytes) : std::nullopt;
}

struct StrictRow {
    const char *name;
    QStringList options;  // besides decode
    QByteArray input;
    const char *why;  // part of the reason given
    std::optional<QByteArray> lenient;
};

void PrintTo(const StrictRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliStrict : public ::testing::TestWithParam<StrictRow> {};

// Refused text fails with one line and leaves an existing output as it was; --lenient
// decodes what the old rules could, with one warning line.
TEST_P(KavrelcliStrict, RefusesTextOutsideTheRules) {
    const StrictRow &row = GetParam();
    TempDir dir;
    const QString in = dir.write("in", row.input);
    const QString out = dir.write("out", "old content");
    CliRun run = kavrelcli(QStringList{"decode"} + row.options + QStringList{in, out});
    EXPECT_EQ(run.status, 1);
    const QByteArray prefix = "kavrelcli: cannot decode " + QFile::encodeName(in) + ": ";
    EXPECT_TRUE(run.err.startsWith(prefix)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(row.why)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(readAll(out), "old content");
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"})) << "no temporary file left";

    run = kavrelcli(QStringList{"decode", "--lenient"} + row.options + QStringList{in, out});
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    if (row.lenient) {
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("kavrelcli: warning: " + QFile::encodeName(in) + ": "))
            << run.err.toStdString();
        EXPECT_EQ(readAll(out), *row.lenient);
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(prefix)) << run.err.toStdString();
        EXPECT_EQ(readAll(out), "old content");
    }
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
}

constexpr const char *kOutside = "is not a Base64 character";
constexpr const char *kLength = "not whole groups of four";

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliStrict,
    ::testing::Values(
        StrictRow{"trailing spaces", {}, "YWJj    ", kOutside, "abc" + QByteArray(3, '\0')},
        StrictRow{"trailing spaces after padding", {}, "YWJjZA==  \r\n", kOutside, {}},
        StrictRow{"a tab between groups", {}, "YWJj\tZA==", kOutside, {}},
        StrictRow{
            "URL-safe text without --url", {}, "-_-_YWJj", kOutside, QByteArray(3, '\0') + "abc"},
        StrictRow{"prose", {}, "The quick brown fox jumps.", kOutside, {}},
        StrictRow{"prose of whole groups",
                  {},
                  "Fine words, no Base64!!!",
                  kOutside,
                  leniently("Fine words, no Base64!!!")},
        StrictRow{
            "16 KiB of NUL bytes", {}, QByteArray(16384, '\0'), kOutside, QByteArray(12288, '\0')},
        StrictRow{"not ASCII", {}, "YW\xc3\xa9", kOutside, leniently("YW\xc3\xa9")},
        StrictRow{
            "'=' before the end", {}, "QQ==QUJD", "stands before the end", leniently("QQ==QUJD")},
        StrictRow{"'=' ends a line inside the text",
                  {},
                  "QQ==\r\nQUJD",
                  "stands before the end",
                  leniently("QQ==QUJD")},
        StrictRow{"'=' inside a group", {}, "YQ=a", "stands before the end", leniently("YQ=a")},
        StrictRow{"three '='", {}, "Q===", "two at most pad the end", leniently("Q===")},
        StrictRow{"only '='", {}, "====", "two at most pad the end", leniently("====")},
        StrictRow{"one character", {}, "Y", kLength, {}},
        StrictRow{"a broken length", {}, "YWJjZ", kLength, {}},
        StrictRow{"padding past the group", {}, "eA===", "two at most pad the end", {}},
        StrictRow{"a group without its padding", {}, "YWJjZA", kLength, {}},
        StrictRow{
            "--ignore-space leaves a broken length", {"--ignore-space"}, "YW Jj Z", kLength, {}},
        StrictRow{"--ignore-space still refuses other characters",
                  {"--ignore-space"},
                  "YW!j",
                  kOutside,
                  leniently("YW!j")},
        StrictRow{"+ and / with --url", {"--url"}, "a+/b", kOutside, QByteArray("h\0\x1b", 3)},
        StrictRow{"--url, too much padding", {"--url"}, "eA===", "two at most pad the end", {}}));

// A refused text says where and why on its one line; with --lenient it warns and succeeds.
TEST(Kavrelcli, DecodeSaysWhereAndWhy) {
    TempDir dir;
    CliRun run = kavrelcli({"decode", dir.write("short.b64", "YWJj\r\nZA=\r\n"), dir.path("a")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: cannot decode " + dir.path("short.b64").toStdString() +
                  ": 7 bytes without line breaks, not whole groups of four: 1 byte missing or 3 "
                  "bytes too many; the unfinished group begins at line 2, column 1, offset 6\n");
    run = kavrelcli({"decode", dir.write("stray.b64", "YW Jj\r\nZA=="), dir.path("b")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot decode " +
                                         dir.path("stray.b64").toStdString() +
                                         ": U+0020 at line 1, column 3, offset 2 is not a "
                                         "Base64 character\n");
    run = kavrelcli({"decode", dir.write("zero.b64", "YW!j\r\nZA=="), dir.path("c")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot decode " +
                                         dir.path("zero.b64").toStdString() +
                                         ": '!' (U+0021) at line 1, column 3, offset 2 is not a "
                                         "Base64 character\n");
    EXPECT_FALSE(QFile::exists(dir.path("c")));
    run = kavrelcli({"decode", "--lenient", dir.path("zero.b64"), dir.path("c")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: warning: " + dir.path("zero.b64").toStdString() +
                  ": decoded with 1 character outside the Base64 alphabet read as zero bits, "
                  "the first '!' (U+0021) at line 1, column 3, offset 2\n");
    EXPECT_EQ(readAll(dir.path("c")), QByteArray("a`#d"));
}

struct FailRow {
    const char *name;
    const char *command;
    QByteArray input;  // null: no input file at all
    bool readOnlyOutput;
    const char *message;  // the line without its reason; IN and OUT stand for the names
    int error;            // the reason given
};

void PrintTo(const FailRow &r, std::ostream *os) {
    *os << r.name;
}

class KavrelcliFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(KavrelcliFailure, ExitsWithOneAndNamesWhatFailed) {
    const FailRow &row = GetParam();
    TempDir dir;
    const QString in = row.input.isNull() ? dir.path("missing") : dir.write("in", row.input);
    const QString out = row.readOnlyOutput ? dir.write("out", "old") : dir.path("out");
    if (row.readOnlyOutput) {
        // No write bit: never replaced, by root either.
        ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner));
    }
    const CliRun run = kavrelcli({row.command, in, out});
    EXPECT_EQ(run.status, 1);
    const QString message = QString(row.message).replace("IN", in).replace("OUT", out);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: " + message.toStdString() + ": " + reason(row.error) + "\n");
    if (row.readOnlyOutput) {
        EXPECT_EQ(readAll(out), "old");
    } else {
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KavrelcliFailure,
                         ::testing::Values(FailRow{"missing input", "encode", QByteArray(), false,
                                                   "cannot read IN", ENOENT},
                                           FailRow{"missing input to decode", "decode",
                                                   QByteArray(), false, "cannot read IN", ENOENT},
                                           FailRow{"read-only output", "encode", QByteArray("abcd"),
                                                   true, "cannot replace OUT", EACCES},
                                           FailRow{"read-only output of a decode", "decode",
                                                   QByteArray("YWJj"), true, "cannot replace OUT",
                                                   EACCES}));

TEST(Kavrelcli, HelpAndVersion) {
    CliRun run = kavrelcli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kavrelcli 1.3.0\n");
    EXPECT_TRUE(run.err.isEmpty());
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"-h"},
                                    QStringList{"encode", "--help"}, QStringList{"-d", "-h"}}) {
        run = kavrelcli(args);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.contains("Usage: kavrelcli encode [-w N] [--lf] [--url] [--no-pad]"))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--ignore-space")) << run.out.toStdString();
        EXPECT_TRUE(run.out.endsWith("kavrelcli -h | --help | --version\n"))
            << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
    }
}

struct BadRow {
    QStringList args;
    const char *problem;
};

void PrintTo(const BadRow &row, std::ostream *os) {
    *os << '[' << row.args.join("] [").toStdString() << ']';
}

class KavrelcliBadArguments : public ::testing::TestWithParam<BadRow> {};

// Bad arguments: exit 2, the problem and the usage, and no file read or written.
TEST_P(KavrelcliBadArguments, ExitWithTwoAndTheUsage) {
    const BadRow &row = GetParam();
    TempDir dir;
    dir.write("a", "abc");
    const QByteArray help = kavrelcli({"--help"}).out;
    const qsizetype usageAt = help.indexOf("Usage: kavrelcli ");
    ASSERT_GE(usageAt, 0);
    const CliRun run = kavrelcli(row.args, "YWJj", dir.path(""));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: " + std::string(row.problem) + "\n" + help.mid(usageAt).toStdString());
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(dir.entries(), QStringList({"a"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliBadArguments,
    ::testing::Values(
        BadRow{{}, "no command: encode or decode"}, BadRow{{"a", "b"}, "unknown command 'a'"},
        BadRow{{"squash", "a", "b"}, "unknown command 'squash'"},
        BadRow{{"--lf"}, "no command: encode or decode"},
        BadRow{{"--wrap=5", "a"}, "unknown command 'a'"},
        BadRow{{"-w", "5"}, "no command: encode or decode"},
        BadRow{{"encode", ""}, "an empty file name"},
        BadRow{{"encode", "a", ""}, "an empty file name"}, BadRow{{""}, "unknown command ''"},
        BadRow{{"encode", "--bogus"}, "unknown option '--bogus'"},
        BadRow{{"encode", "a", "b", "--bogus"}, "unknown option '--bogus'"},
        BadRow{{"decode", "-x"}, "unknown option '-x'"},
        BadRow{{"encode", "--LF"}, "unknown option '--LF'"},
        BadRow{{"encode", "--wrap5"}, "unknown option '--wrap5'"},
        BadRow{{"decode", "--lf"}, "--lf is for encode only"},
        BadRow{{"decode", "a", "b", "--no-pad"}, "--no-pad is for encode only"},
        BadRow{{"-d", "-w", "3"}, "-w is for encode only"},
        BadRow{{"decode", "--wrap=3"}, "-w is for encode only"},
        BadRow{{"encode", "--lenient"}, "--lenient is for decode only"},
        BadRow{{"--ignore-space", "encode", "a", "b"}, "--ignore-space is for decode only"},
        BadRow{{"encode", "-d"}, "-d and encode contradict each other"},
        BadRow{{"encode", "-w", "x"}, "invalid line length 'x'"},
        BadRow{{"encode", "-w", "-1"}, "invalid line length '-1'"},
        BadRow{{"encode", "-w", "+4"}, "invalid line length '+4'"},
        BadRow{{"encode", "-w", " 4"}, "invalid line length ' 4'"},
        BadRow{{"encode", "-w", "4.0"}, "invalid line length '4.0'"},
        BadRow{{"encode", "-w", "99999999999"}, "invalid line length '99999999999'"},
        BadRow{{"encode", "-w", "1073741825"}, "invalid line length '1073741825'"},
        BadRow{{"encode", "--wrap="}, "invalid line length ''"},
        BadRow{{"encode", "-w7a"}, "invalid line length '7a'"},
        BadRow{{"encode", "-w"}, "-w needs a line length"},
        BadRow{{"encode", "--wrap"}, "--wrap needs a line length"},
        BadRow{{"encode", "a", "b", "c"}, "one input and one output at most"},
        BadRow{{"decode", "-", "-", "-"}, "one input and one output at most"}));

// "--" ends the options: what follows is a name, even "-x" or "--lf"; "-" stays standard
// input or output; options may also follow the names.
TEST(Kavrelcli, DoubleDashEndsTheOptions) {
    TempDir dir;
    dir.write("-x", "abc");
    CliRun run = kavrelcli({"encode", "--", "-x"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "YWJj");
    run = kavrelcli({"encode", "--url", "--", "-x", "--lf"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(readAll(dir.path("--lf")), "YWJj");
    run = kavrelcli({"decode", "--", "--lf", "-"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "abc");
    run = kavrelcli({"decode", "--", "-", "-"}, "QQ==", dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "A");
    run = kavrelcli({"encode", "--", "--help"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot read --help: " + reason(ENOENT) + "\n");
    run = kavrelcli({"encode", "-x"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("kavrelcli: unknown option '-x'\nUsage: kavrelcli "))
        << run.err.toStdString();
    run = kavrelcli({"encode", "-", "-", "--url", "-w", "2"}, kEleven.left(3), dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "-_\r\n-_\r\n");
    EXPECT_EQ(dir.entries(), QStringList({"--lf", "-x"}));
}

// kavrelcli against other Base64 tools on the same random bytes.
class KavrelcliAgainstOtherTools : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (const char *tool : {"base64", "basenc", "python3"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
    }
};

// The interpreter itself rather than a wrapper script that starts it (pyenv's is slow).
QString python() {
    static const QString path = [] {
        const CliRun run = runProgram("python3", {"-c", "import sys; print(sys.executable)"});
        const QString found = QString::fromUtf8(run.out).trimmed();
        return run.status == 0 && !found.isEmpty() ? found : QString("python3");
    }();
    return path;
}

// What kavrelcli writes for a layout, made from what coreutils writes for it: coreutils
// ends the last line with LF even when it is short, kavrelcli breaks only full lines.
QByteArray fromCoreutils(QByteArray text, qsizetype width, bool padding, bool crlf) {
    if (!padding) {
        text.replace("=", "");
    }
    if (width > 0 && text.endsWith('\n')) {
        text.chop(1);
        if (text.size() - (text.lastIndexOf('\n') + 1) == width) {
            text += '\n';
        }
    }
    if (crlf) {
        text.replace("\n", "\r\n");
    }
    return text;
}

constexpr const char *kPythonWrite =
    "import sys, base64; sys.stdout.buffer.write(base64.%1(sys.stdin.buffer.read()))";

TEST_P(KavrelcliAgainstOtherTools, EncodesAndDecodesAsTheyDo) {
    const int size = GetParam();
    const QByteArray bytes = kavrel::test::randomBytes(size, static_cast<std::uint32_t>(size) + 7);
    struct Encoding {
        QStringList ours;
        QString tool;
        QStringList theirs;
        qsizetype width;
        bool padding;
        bool crlf;
    };
    const Encoding encodings[] = {
        {{}, "base64", {"-w", "72"}, 72, true, true},
        {{"--lf"}, "base64", {"-w", "72"}, 72, true, false},
        {{"-w", "76", "--lf"}, "base64", {}, 76, true, false},
        {{"-w", "4", "--lf"}, "base64", {"-w", "4"}, 4, true, false},
        {{"-w", "5", "--lf"}, "base64", {"-w", "5"}, 5, true, false},
        {{"-w1", "--lf"}, "base64", {"-w", "1"}, 1, true, false},
        {{"--wrap=64"}, "base64", {"-w", "64"}, 64, true, true},
        {{"-w", "0"}, "base64", {"-w", "0"}, 0, true, false},
        {{"-w", "0", "--no-pad"}, "base64", {"-w", "0"}, 0, false, false},
        {{"--no-pad", "--lf"}, "base64", {"-w", "72"}, 72, false, false},
        {{"--url", "--lf"}, "basenc", {"--base64url", "-w", "72"}, 72, true, false},
        {{"--url"}, "basenc", {"--base64url", "-w", "72"}, 72, true, true},
        {{"--url", "-w", "0"}, "basenc", {"--base64url", "-w", "0"}, 0, true, false},
        {{"--url", "--no-pad", "-w", "76", "--lf"},
         "basenc",
         {"--base64url", "-w", "76"},
         76,
         false,
         false},
    };
    for (const Encoding &e : encodings) {
        const CliRun theirs = runProgram(e.tool, e.theirs, bytes);
        ASSERT_EQ(theirs.status, 0) << theirs.err.toStdString();
        const CliRun ours = kavrelcli(QStringList{"encode"} + e.ours, bytes);
        EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
        EXPECT_EQ(ours.out, fromCoreutils(theirs.out, e.width, e.padding, e.crlf))
            << "encode " << e.ours.join(' ').toStdString() << " against " << e.tool.toStdString()
            << ' ' << e.theirs.join(' ').toStdString();
    }

    // Their text decodes to the bytes.
    struct Decoding {
        QString tool;
        QStringList theirs;
        QStringList ours;  // decode options
    };
    const Decoding decodings[] = {
        {"base64", {}, {}},
        {"base64", {"-w", "0"}, {}},
        {"base64", {"-w", "3"}, {}},
        {"basenc", {"--base64url"}, {"--url"}},
        {python(), {"-c", QString(kPythonWrite).arg("encodebytes")}, {}},
        {python(), {"-c", QString(kPythonWrite).arg("urlsafe_b64encode")}, {"--url"}},
    };
    for (const Decoding &d : decodings) {
        const CliRun theirs = runProgram(d.tool, d.theirs, bytes);
        ASSERT_EQ(theirs.status, 0) << theirs.err.toStdString();
        const CliRun ours = kavrelcli(QStringList{"decode"} + d.ours, theirs.out);
        EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
        EXPECT_TRUE(ours.err.isEmpty()) << ours.err.toStdString();
        EXPECT_EQ(ours.out, bytes)
            << "decode " << d.ours.join(' ').toStdString() << " of " << d.tool.toStdString() << ' '
            << d.theirs.join(' ').toStdString();
    }
    // Unpadded URL-safe text, as tokens carry it.
    const QByteArray unpadded =
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const CliRun ours = kavrelcli({"decode", "--url"}, unpadded);
    EXPECT_EQ(ours.status, 0) << ours.err.toStdString();
    EXPECT_EQ(ours.out, bytes);

    // Our text decodes to the bytes with their decoders.
    struct Undoing {
        QStringList ours;  // encode options
        QString tool;
        QStringList theirs;
    };
    const Undoing undoings[] = {
        {{"--lf"}, "base64", {"-d"}},
        {{"--url", "--lf", "-w", "10"}, "basenc", {"-d", "--base64url"}},
        {{}, python(), {"-c", QString(kPythonWrite).arg("b64decode")}},
    };
    for (const Undoing &u : undoings) {
        const CliRun text = kavrelcli(QStringList{"encode"} + u.ours, bytes);
        ASSERT_EQ(text.status, 0) << text.err.toStdString();
        const CliRun theirs = runProgram(u.tool, u.theirs, text.out);
        EXPECT_EQ(theirs.status, 0) << theirs.err.toStdString();
        EXPECT_EQ(theirs.out, bytes)
            << u.tool.toStdString() << " decoding encode " << u.ours.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KavrelcliAgainstOtherTools,
                         ::testing::Values(0, 1, 2, 3, 53, 54, 55, 56, 57, 200, 10000));

// Help and version on a standard output that cannot take them fail and say why.
TEST(Kavrelcli, HelpAndVersionToAClosedStandardOutput) {
    for (const char *option : {"--help", "--version"}) {
        const CliRun run = bash("\"$1\" \"$2\" >&-", {KAVRELCLI_PATH, option});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err.toStdString(),
                  "kavrelcli: cannot write standard output: " + reason(EBADF) + "\n")
            << option;
    }
}

// A device of the same kind as /dev/full, made in the test's folder; empty, with why in
// skip, where this system does not let the test make or open one.
QString fullDevice(const TempDir &dir, std::string &skip) {
    if (::geteuid() != 0) {
        skip = "making a device takes root";
        return {};
    }
    const QString path = dir.path("full");
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        skip = "cannot make a device: " + reason(errno);
        return {};
    }
    const int fd = ::open(name.constData(), O_WRONLY);
    if (fd < 0) {
        skip = "cannot open a device in the temporary folder: " + reason(errno);
        return {};
    }
    ::close(fd);
    return path;
}

bool isCharacterDevice(const QString &path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

TEST(Kavrelcli, HelpAndVersionToAFullDevice) {
    TempDir dir;
    std::string skip;
    const QString full = fullDevice(dir, skip);
    if (full.isEmpty()) {
        GTEST_SKIP() << skip;
    }
    for (const char *option : {"--help", "--version"}) {
        QProcess process;
        process.setStandardOutputFile(full);
        process.start(KAVRELCLI_PATH, {option});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << option;
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "kavrelcli: cannot write standard output: " + reason(ENOSPC) + "\n")
            << option;
    }
    EXPECT_TRUE(isCharacterDevice(full));
}

// A conversion whose output cannot take the bytes fails with the reason, and a device
// named as the output stays the device.
TEST(Kavrelcli, ConversionToAFullOrClosedOutputFails) {
    TempDir dir;
    const QString in = dir.write("in", kavrel::test::randomBytes(100000, 5));
    CliRun run = bash("\"$1\" encode \"$2\" >&-", {KAVRELCLI_PATH, in});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: cannot write standard output: " + reason(EBADF) + "\n");
    std::string skip;
    const QString full = fullDevice(dir, skip);
    if (full.isEmpty()) {
        GTEST_SKIP() << skip;
    }
    run = bash("\"$1\" encode \"$2\" > \"$3\"", {KAVRELCLI_PATH, in, full});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kavrelcli: cannot write standard output: " + reason(ENOSPC) + "\n");
    for (const char *command : {"encode", "decode"}) {
        run = kavrelcli({command, "-", full}, "YWJj");
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_TRUE(run.err.startsWith("kavrelcli: cannot ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(full.toUtf8() + ": " + reason(ENOSPC).c_str() + "\n"))
            << run.err.toStdString();
        EXPECT_TRUE(isCharacterDevice(full)) << command;
    }
    EXPECT_EQ(dir.entries(), QStringList({"full", "in"}));
}

struct DescriptorRow {
    const char *name;
    const char *script;  // $1 kavrelcli, $2 the bytes, $3 their Base64, $4 the log, $5 a link
    bool decode;         // what lands in the log: the bytes, or else their Base64
    QByteArray before;
    QByteArray after;
};

void PrintTo(const DescriptorRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliDescriptorOutput : public ::testing::TestWithParam<DescriptorRow> {};

// An output naming one of the process's descriptors is written through it, in place: what
// the descriptor's file holds stays and the bytes land where the descriptor stands.
TEST_P(KavrelcliDescriptorOutput, WritesWhereTheDescriptorStands) {
    const DescriptorRow &row = GetParam();
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(1000, 11);
    const QByteArray text = kavrel::test::referenceEncode(bytes);
    const QString in = dir.write("in", bytes);
    const QString b64 = dir.write("in.b64", text);
    const QString log = dir.write("log", "old\n");
    const QString link = dir.path("link");
    ASSERT_EQ(::symlink("/proc/self/fd/1", QFile::encodeName(link).constData()), 0);
    const CliRun run = bash(row.script, {KAVRELCLI_PATH, in, b64, log, link});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(readAll(log), row.before + (row.decode ? bytes : text) + row.after);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), "/proc/self/fd/1");
    EXPECT_EQ(dir.entries(), QStringList({"in", "in.b64", "link", "log"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliDescriptorOutput,
    ::testing::Values(
        DescriptorRow{
            "standard output appending",
            R"({ echo first; "$1" encode "$2" /proc/self/fd/1; echo; echo last; } >> "$4")", false,
            "old\nfirst\n", "\nlast\n"},
        DescriptorRow{
            "standard output after a line",
            R"({ echo first; "$1" encode "$2" /proc/self/fd/1; echo; echo last; } > "$4")", false,
            "first\n", "\nlast\n"},
        DescriptorRow{"a link to standard output",
                      R"({ echo first; "$1" encode "$2" "$5"; echo; echo last; } >> "$4")", false,
                      "old\nfirst\n", "\nlast\n"},
        DescriptorRow{
            "descriptor 7, decoding",
            R"({ echo first >&7; "$1" decode "$3" /proc/self/fd/7; echo last >&7; } 7>> "$4")",
            true, "old\nfirst\n", "last\n"},
        DescriptorRow{"a process substitution",
                      R"("$1" encode "$2" >(cat >> "$4"); status=$?; wait $!; exit $status)", false,
                      "old\n", ""},
        DescriptorRow{"a process substitution, decoding",
                      R"("$1" decode "$3" >(cat >> "$4"); status=$?; wait $!; exit $status)", true,
                      "old\n", ""}));

struct UnopenableRow {
    const char *name;
    const char *output;  // in the test's folder, made by the test
    int error;
};

void PrintTo(const UnopenableRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliUnopenableOutput : public ::testing::TestWithParam<UnopenableRow> {};

// An output that cannot be opened fails at once, before the input has ended.
TEST_P(KavrelcliUnopenableOutput, FailsBeforeReadingTheInput) {
    const UnopenableRow &row = GetParam();
    TempDir dir;
    dir.write("file", "");
    ASSERT_TRUE(QDir(dir.path("")).mkdir("folder"));
    dir.write("readonly", "old");
    ASSERT_TRUE(QFile::setPermissions(dir.path("readonly"), QFile::ReadOwner));
    const QString out = dir.path(row.output);
    for (const char *command : {"encode", "decode"}) {
        QProcess process;
        process.start(KAVRELCLI_PATH, {command, "-", out});
        ASSERT_TRUE(process.waitForStarted());
        // Text that never ends: the standard input stays open.
        process.write(repeated("QUJD", 1 << 16));
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << command << " still waits for its input";
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << command;
        EXPECT_EQ(
            process.readAllStandardError().toStdString(),
            "kavrelcli: cannot replace " + out.toStdString() + ": " + reason(row.error) + "\n")
            << command;
    }
    EXPECT_EQ(readAll(dir.path("readonly")), "old");
    EXPECT_EQ(dir.entries(), QStringList({"file", "folder", "readonly"}));
}

INSTANTIATE_TEST_SUITE_P(Table, KavrelcliUnopenableOutput,
                         ::testing::Values(UnopenableRow{"in a missing folder", "missing/out",
                                                         ENOENT},
                                           UnopenableRow{"under a file", "file/out", ENOTDIR},
                                           UnopenableRow{"a folder", "folder", EISDIR},
                                           UnopenableRow{"a read-only file", "readonly", EACCES}));

// The same with `yes` in a shell: the pipeline ends at once. A kavrelcli that waited for
// the end of its input would be killed by timeout after a few seconds, and yes with it.
TEST(Kavrelcli, EndlessPipeIntoAnUnopenableOutput) {
    TempDir dir;
    const auto started = std::chrono::steady_clock::now();
    const CliRun run = bash("yes | timeout -s KILL 5 \"$1\" encode - \"$2\"",
                            {KAVRELCLI_PATH, dir.path("missing/out")});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(run.status, 1) << "137: still reading its endless input when killed";
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot replace " +
                                         dir.path("missing/out").toStdString() + ": " +
                                         reason(ENOENT) + "\n");
    EXPECT_EQ(dir.entries(), QStringList());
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
    // A name QTemporaryDir cannot remove.
    ::unlink((folder + "/" + name).c_str());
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
                           Row{"back\\slash", "back\\\\slash"},
                           // C1 controls: the one-character CSI, and NEL, which breaks lines.
                           Row{"csi\xc2\x9b"
                               "31m",
                               "csi\\xC2\\x9B31m"},
                           Row{"nel\xc2\x85x", "nel\\xC2\\x85x"},
                           // Text turned around, and a line separator.
                           Row{"evil\xe2\x80\xaetxt.exe", "evil\\xE2\\x80\\xAEtxt.exe"},
                           Row{"iso\xe2\x81\xa6late", "iso\\xE2\\x81\\xA6late"},
                           Row{"line\xe2\x80\xa8sep", "line\\xE2\\x80\\xA8sep"}}) {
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
    EXPECT_TRUE(shell.readAllStandardError().startsWith(
        "kavrelcli: cannot decode standard input: 1 byte without line breaks"));
}

struct SignalRow {
    const char *name;
    int signal;
    bool named;         // forced onto the named temporary file
    bool deep = false;  // in a folder so deep that the temporary's path passes 4095 bytes
};

// A folder under `top` whose path is `length` bytes long, made one level at a time.
QString deepFolder(const QString &top, int length) {
    QString path = top;
    EXPECT_TRUE(QDir().mkdir(path));
    while (path.size() < length) {
        const int name = std::min(200, static_cast<int>(length - path.size() - 1));
        path += '/' + QString(std::max(name, 1), 'd');
        EXPECT_TRUE(QDir().mkdir(path)) << path.size();
    }
    return path;
}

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
    // The output's path stays within 4095 bytes; its temporary's (29 bytes more) does not.
    const QString folder = row.deep ? deepFolder(dir.path("deep"), 4080) : dir.path("");
    const QString out = folder + "/out";
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    QProcess cli;
    // A signal that dumps core must not leave a core file anywhere.
    cli.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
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
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
              row.deep ? QStringList({"out"}) : QStringList({"in.fifo", "out"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliInterrupted,
    ::testing::Values(SignalRow{"SIGKILL", SIGKILL, false}, SignalRow{"SIGTERM", SIGTERM, false},
                      SignalRow{"SIGTERM, named temporary", SIGTERM, true},
                      SignalRow{"SIGINT, named temporary", SIGINT, true},
                      SignalRow{"SIGHUP, named temporary", SIGHUP, true},
                      SignalRow{"SIGQUIT, named temporary", SIGQUIT, true},
                      SignalRow{"SIGXFSZ, named temporary", SIGXFSZ, true},
                      SignalRow{"SIGPIPE, named temporary", SIGPIPE, true},
                      SignalRow{"SIGTERM, named temporary, deep folder", SIGTERM, true, true}));

}  // namespace

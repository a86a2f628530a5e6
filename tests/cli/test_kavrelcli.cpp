// kavrelcli as a script uses it: exit status, messages and the files it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "KavrelcliRun.h"
#include "Reference.h"
#include "TempDir.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;
using namespace kavrel::test::cli;

namespace {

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
        LayoutRow{"--lf", {"encode", "--lf"}, repeated("a", 55), repeated("YWFh", 18) + "\nYQ==\n"},
        LayoutRow{"--lf, no bytes", {"encode", "--lf"}, "", ""},
        LayoutRow{"--lf on one line", {"encode", "--lf", "-w", "0"}, "x", "eA=="},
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
                  "-_-_\nYWJj\nZGVm\nZ2g\n"},
        LayoutRow{"--url --lf over lines",
                  {"encode", "--url", "--lf", "-w", "8"},
                  kEleven + "xy",
                  "-_-_YWJj\nZGVmZ2h4\neQ==\n"},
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
        LayoutRow{"--lenient on clean text", {"decode", "--lenient"}, "YWJj\r\n", "abc"},
        // coreutils' spellings: no command word, --decode, -i, combined short options, -w
        // taken by a decode and -i by an encode.
        LayoutRow{"no command word encodes", {}, "abcd", "YWJjZA=="},
        LayoutRow{
            "no command word, -w0", {"-w0"}, repeated("a", 55), repeated("YWFh", 18) + "YQ=="},
        LayoutRow{"--wrap=0", {"--wrap=0"}, repeated("a", 55), repeated("YWFh", 18) + "YQ=="},
        LayoutRow{"--decode", {"--decode"}, "YWJjZA==", "abcd"},
        LayoutRow{"-d -w0", {"-d", "-w0"}, "YWJj\nZA==\n", "abcd"},
        LayoutRow{"-dw0", {"-dw0"}, "YWJjZA==", "abcd"},
        LayoutRow{"-dw 0", {"-dw", "0"}, "YWJjZA==", "abcd"},
        LayoutRow{"-di", {"-di"}, "YW Jj!*\tZA==\r\n", "abcd"},
        LayoutRow{"-i -d", {"-i", "-d"}, QByteArray("YW\0Jj\xc3\xa9ZA==", 12), "abcd"},
        LayoutRow{"--ignore-garbage --decode",
                  {"--ignore-garbage", "--decode"},
                  "{\"YWJjZA==\"}",
                  "abcd"},
        LayoutRow{"-i --url passes over + and /", {"-di", "--url"}, "+-_/-_ ", "\xfb\xff\xbf"},
        LayoutRow{"-i when encoding", {"-iw0"}, "abcd", "YWJjZA=="},
        LayoutRow{"decode --no-pad", {"decode", "--no-pad"}, "YWJjZA", "abcd"},
        LayoutRow{"decode --no-pad, padded all the same", {"-d", "--no-pad"}, "YWJjZA==", "abcd"},
        LayoutRow{"decode --no-pad, one pad of two", {"-d", "--no-pad"}, "YWJjZA=", "abcd"},
        LayoutRow{"decode --no-pad over lines", {"-d", "--no-pad"}, "YWJj\r\nZGU\r\n", "abcde"}));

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
        StrictRow{"--url, too much padding", {"--url"}, "eA===", "two at most pad the end", {}},
        // A group of one character, or "=" after a whole group, stands for no byte: the
        // padding the URL-safe alphabet may leave out is not made up for it.
        StrictRow{"--url, pads after a whole group", {"--url"}, "QUJD==", kLength, {}},
        StrictRow{"--url, one character and a pad", {"--url"}, "D=", kLength, {}},
        StrictRow{"--url, one character and two pads", {"--url"}, "D==", kLength, {}},
        StrictRow{"--url, another character and two pads", {"--url"}, "A==", kLength, {}},
        StrictRow{"--url, pads alone", {"--url"}, "==", kLength, {}},
        StrictRow{"--url, five characters and a pad", {"--url"}, "QUJDD=", kLength, {}},
        StrictRow{"--no-pad, one character", {"--no-pad"}, "YWJjZ", kLength, {}},
        StrictRow{"--no-pad, pads after a whole group", {"--no-pad"}, "QUJD==", kLength, {}},
        StrictRow{"-i leaves a broken length", {"-i"}, "YW!Jj!Z", kLength, {}},
        StrictRow{"-i keeps a misplaced '='",
                  {"-i"},
                  "QQ==!QUJD",
                  "stands before the end",
                  leniently("QQ==QUJD")}));

struct StreamEndRow {
    const char *name;
    QStringList options;  // besides decode
    QByteArray input;
    QByteArray written;
};

void PrintTo(const StreamEndRow &row, std::ostream *os) {
    *os << row.name;
}

class KavrelcliStreamEnd : public ::testing::TestWithParam<StreamEndRow> {};

// A refused decode into a stream, which cannot be taken back, ends it at the last whole
// group before the refused character: never inside a group.
TEST_P(KavrelcliStreamEnd, IsTheLastWholeGroupBeforeTheRefusal) {
    const StreamEndRow &row = GetParam();
    const CliRun run = kavrelcli(QStringList{"decode"} + row.options, row.input);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("kavrelcli: cannot decode standard input: "))
        << run.err.toStdString();
    EXPECT_EQ(run.out, row.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KavrelcliStreamEnd,
    ::testing::Values(
        StreamEndRow{"one character after two groups", {}, "QUJDQUJDQ", "ABCABC"},
        StreamEndRow{"three characters after two groups", {}, "QUJDQUJDQUJ", "ABCABC"},
        StreamEndRow{"one character on a line of its own", {}, "QUJD\nQUJD\nQ\n", "ABCABC"},
        StreamEndRow{"a foreign character between groups", {}, "QUJDQUJD!QUJD", "ABCABC"},
        StreamEndRow{"a foreign character inside a group", {}, "QUJDQU!D", "ABC"},
        StreamEndRow{"a foreign character after a padded group", {}, "QUJDQQ==!", "ABCA"},
        StreamEndRow{"a third '='", {}, "QUJDQQ===", "ABCA"},
        StreamEndRow{"'=' before the end", {}, "QUJDQQ==QUJD", "ABC"},
        StreamEndRow{"'=' inside the second group", {}, "QUJDQ=JD", "ABC"},
        StreamEndRow{"--lenient, one character too many", {"--lenient"}, "QUJDQUJDQ", "ABCABC"},
        StreamEndRow{"--url, one character", {"--url"}, "QUJDQUJDQ", "ABCABC"},
        StreamEndRow{
            "past the first blocks", {}, repeated("QUJD", 700000) + "Q", repeated("ABC", 700000)}));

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
    EXPECT_EQ(streamText(run.out), "kavrelcli 1.3.0\n");
    EXPECT_TRUE(run.err.isEmpty());
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"-h"},
                                    QStringList{"encode", "--help"}, QStringList{"-d", "-h"}}) {
        run = kavrelcli(args);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.contains("Usage: kavrelcli [encode] [-w N] [--lf] [--url] [--no-pad]"))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--ignore-space")) << run.out.toStdString();
        EXPECT_TRUE(streamText(run.out).endsWith("kavrelcli -h | --help | --version\n"))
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
    const QByteArray help = streamText(kavrelcli({"--help"}).out);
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
        BadRow{{"squash", "a", "b"}, "one input and one output at most"},
        BadRow{{"encode", ""}, "an empty file name"},
        BadRow{{"encode", "a", ""}, "an empty file name"}, BadRow{{""}, "an empty file name"},
        BadRow{{"encode", "--bogus"}, "unknown option '--bogus'"},
        BadRow{{"encode", "a", "b", "--bogus"}, "unknown option '--bogus'"},
        BadRow{{"decode", "-x"}, "unknown option '-x'"}, BadRow{{"-dx"}, "unknown option '-x'"},
        BadRow{{"-d-"}, "unknown option '--'"}, BadRow{{"-bogus"}, "unknown option '-bogus'"},
        BadRow{{"encode", "--LF"}, "unknown option '--LF'"},
        BadRow{{"encode", "--wrap5"}, "unknown option '--wrap5'"},
        BadRow{{"--ignore"}, "unknown option '--ignore'"},
        BadRow{{"decode", "--lf"}, "--lf is for encode only"},
        BadRow{{"-d", "--lf"}, "--lf is for encode only"},
        BadRow{{"--ignore-space"}, "--ignore-space is for decode only"},
        BadRow{{"encode", "--lenient"}, "--lenient is for decode only"},
        BadRow{{"--lenient", "a"}, "--lenient is for decode only"},
        BadRow{{"--ignore-space", "encode", "a", "b"}, "--ignore-space is for decode only"},
        BadRow{{"encode", "-d"}, "-d and encode contradict each other"},
        BadRow{{"encode", "-di"}, "-d and encode contradict each other"},
        BadRow{{"encode", "--decode"}, "-d and encode contradict each other"},
        BadRow{{"encode", "-w", "x"}, "invalid line length 'x'"},
        BadRow{{"encode", "-w", "-1"}, "invalid line length '-1'"},
        BadRow{{"encode", "-w", "+4"}, "invalid line length '+4'"},
        BadRow{{"encode", "-w", " 4"}, "invalid line length ' 4'"},
        BadRow{{"encode", "-w", "4.0"}, "invalid line length '4.0'"},
        BadRow{{"encode", "-w", "99999999999"}, "invalid line length '99999999999'"},
        BadRow{{"encode", "-w", "1073741825"}, "invalid line length '1073741825'"},
        BadRow{{"encode", "--wrap="}, "invalid line length ''"},
        BadRow{{"encode", "-w7a"}, "invalid line length '7a'"},
        BadRow{{"-wd"}, "invalid line length 'd'"},
        BadRow{{"-d", "--wrap=x"}, "invalid line length 'x'"},
        BadRow{{"encode", "-w"}, "-w needs a line length"},
        BadRow{{"-dw"}, "-w needs a line length"},
        BadRow{{"encode", "--wrap"}, "--wrap needs a line length"},
        BadRow{{"encode", "a", "b", "c"}, "one input and one output at most"},
        BadRow{{"decode", "-", "-", "-"}, "one input and one output at most"}));

// --detect recognises what the Decode window recognises and says on standard error what
// it found; without it the same texts are refused, as strict decoding refuses them.
TEST(Kavrelcli, DetectRecognisesPastedForms) {
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5E"
        "rkJggg==");
    struct Case {
        QByteArray text;
        QByteArray bytes;
        const char *found;  // empty: nothing to say
    };
    const Case cases[] = {
        {"data:image/png;base64," + png.toBase64() + "\n", png, "data: URI, image/png"},
        {"-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n\nQUJD\nREVG\n"
         "-----END RSA PRIVATE KEY-----\ntrailing words",
         "ABCDEF", "PEM block RSA PRIVATE KEY"},
        {"-__-IGJpbmFyeT8", QByteArray::fromHex("fbfffe2062696e6172793f"),
         "URL-safe alphabet, no padding"},
        {"SGVsbG8", "Hello", "no padding"},
        {"YWJj\r\n", "abc", ""},
    };
    for (const Case &c : cases) {
        CliRun run = kavrelcli({"decode", "--detect"}, c.text);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.bytes) << c.text.toStdString();
        const std::string said = *c.found == '\0' ? std::string()
                                                  : std::string(
                                                        "kavrelcli: standard input: "
                                                        "read as ") +
                                                        c.found + "\n";
        EXPECT_EQ(run.err.toStdString(), said);
        if (*c.found != '\0') {
            run = kavrelcli({"decode"}, c.text);
            EXPECT_EQ(run.status, 1) << c.text.toStdString();
        }
    }
    // Strict still: a foreign character inside the recognised Base64 is refused.
    const CliRun run = kavrelcli({"-d", "--detect"}, "data:text/plain;base64,QU!D");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("'!' (U+0021) at offset 25 is not a Base64 character"))
        << run.err.toStdString();
}

// Without a command word the names are encoded, as coreutils' base64 encodes its FILE;
// after "--" even "decode" is a file's name.
TEST(Kavrelcli, WithoutACommandWordEncodes) {
    TempDir dir;
    dir.write("data", "abcd");
    dir.write("decode", "abc");
    CliRun run = kavrelcli({"-w0", "data"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "YWJjZA==");
    run = kavrelcli({"data", "data.b64"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(readAll(dir.path("data.b64")), "YWJjZA==");
    run = kavrelcli({"--", "decode"}, "ignored", dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "YWJj");
    run = kavrelcli({"decode"}, "YWJj", dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "abc");
    run = kavrelcli({"-d", "--", "data.b64"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "abcd");
    run = kavrelcli({"missing", "data"}, {}, dir.path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(), "kavrelcli: cannot read missing: " + reason(ENOENT) + "\n");
    EXPECT_EQ(readAll(dir.path("data")), "abcd");
    EXPECT_EQ(dir.entries(), QStringList({"data", "data.b64", "decode"}));
}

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

}  // namespace

// EncodeFile and DecodeFile: output bytes, results, flags and what is on disk afterwards.
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

#include "FileConversion.h"
#include "PlatformText.h"
#include "Reference.h"
#include "TempDir.h"
#include "clsBASE64.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;
using namespace kavrel::b64;

namespace {

// kOverwrite and kKeep fill the permission argument; with kKeep the tests expect nothing on disk,
// not even under a name that does not exist yet, while the conversion still runs and sets its
// flag.
constexpr bool kOverwrite = true;
constexpr bool kKeep = false;

// convertFile takes Endpoints, not QStrings, so the path is handed over in the file system's 8-bit
// encoding through QFile::encodeName.
Endpoint file(const QString &path) {
    return Endpoint::file(QFile::encodeName(path).toStdString());
}

// One row per file case: encode picks EncodeFile over DecodeFile, and written is both the expected
// return value and whether "out" must exist afterwards.
struct FileCase {
    const char *name;
    bool encode;
    QByteArray input;
    bool written;
    QByteArray output;  // when written
};

// GoogleTest calls this to name a row in its messages, so a failure shows the row's name rather
// than a dump of its byte arrays.
void PrintTo(const FileCase &c, std::ostream *os) {
    *os << c.name;
}

class FileTable : public ::testing::TestWithParam<FileCase> {};

// Each row runs in a fresh folder; a refused conversion must leave "out" absent, not empty or half
// written.
TEST_P(FileTable, WritesExactlyTheConversion) {
    const FileCase &c = GetParam();
    TempDir dir;
    const QString in = dir.write("in", c.input);
    const QString out = dir.path("out");
    clsBASE64 engine;
    const bool result =
        c.encode ? engine.EncodeFile(in, out, kOverwrite) : engine.DecodeFile(in, out, kOverwrite);
    EXPECT_EQ(result, c.written);
    if (c.written) {
        EXPECT_EQ(readAll(out), c.output);
        EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
    } else {
        EXPECT_EQ(dir.entries(), QStringList({"in"})) << "nothing may be left behind";
    }
}

// Every 54 input bytes make 18 groups of four characters, 72 in all: a whole line, so CR LF
// follows. A 55th byte starts a new line with one group padded by "==". Inputs under two bytes are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Encode, FileTable,
    ::testing::Values(FileCase{"two bytes", true, "ab", true, "YWI="},
                      FileCase{"54 bytes end in CR LF", true, QByteArray(54, 'x'), true,
                               QByteArray("eHh4").repeated(18) + "\r\n"},
                      FileCase{"55 bytes end in ==", true, QByteArray(55, 'x'), true,
                               QByteArray("eHh4").repeated(18) + "\r\neA=="},
                      FileCase{"NUL bytes are bytes", true, QByteArray("\0\0\0\xff", 4), true,
                               "AAAA/w=="},
                      // refused before converting
                      FileCase{"empty file", true, "", false, {}},
                      FileCase{"one byte", true, "a", false, {}}));

// CR and LF are skipped even alone, and a 400-character line decodes to 300 bytes, so line length
// is not enforced on input. Any other character counts toward the length, which must come out to a
// multiple of four. Results under two bytes are refused as in the encode table.
INSTANTIATE_TEST_SUITE_P(
    Decode, FileTable,
    ::testing::Values(
        FileCase{"one group", false, "YWJj", true, "abc"},
        FileCase{"trailing CR LF", false, "YWJj\r\n", true, "abc"},
        FileCase{"lone CR and LF line ends", false, "YW\rJj\nZA==", true, "abcd"},
        FileCase{"long lines", false, QByteArray("AAAA").repeated(100), true,
                 QByteArray(300, '\0')},
        FileCase{"NUL bytes back", false, "AAAA/w==", true, QByteArray("\0\0\0\xff", 4)},
        // a space counts toward the length
        FileCase{"trailing space", false, "YWJj ", false, {}},
        // decodes, but to a single byte
        FileCase{"one byte decoded", false, "QQ==", false, {}},
        FileCase{"only line breaks", false, "\r\n\r\n", false, {}},
        FileCase{"empty file", false, "", false, {}}, FileCase{"one byte", false, "Y", false, {}},
        FileCase{
            "binary junk of the wrong length", false, QByteArray("\x01\xff\0", 3), false, {}}));

// An empty path on either side, in either direction, fails before anything is created.
TEST(FileCodec, EmptyPathsReadAndWriteNothing) {
    TempDir dir;
    const QString in = dir.write("in", "abcd");
    clsBASE64 engine;
    EXPECT_FALSE(engine.EncodeFile(in, "", kOverwrite));
    EXPECT_FALSE(engine.EncodeFile("", dir.path("out"), kOverwrite));
    EXPECT_FALSE(engine.DecodeFile(in, "", kOverwrite));
    EXPECT_FALSE(engine.DecodeFile("", dir.path("out"), kOverwrite));
    EXPECT_EQ(dir.entries(), QStringList({"in"}));
}

// Encode("ab") and Decode("YWJj") first set both flags true; a too short or missing input is
// refused before any conversion runs, so neither flag may change.
TEST(FileCodec, FailuresBeforeConvertingLeaveTheFlags) {
    TempDir dir;
    clsBASE64 engine;
    engine.Encode("ab");
    engine.Decode("YWJj");
    const QString tiny = dir.write("tiny", "a");
    EXPECT_FALSE(engine.EncodeFile(tiny, dir.path("o1"), kOverwrite));
    EXPECT_FALSE(engine.EncodeFile(dir.path("missing"), dir.path("o2"), kOverwrite));
    EXPECT_FALSE(engine.DecodeFile(tiny, dir.path("o3"), kOverwrite));
    EXPECT_TRUE(engine.IsEncSuccess());
    EXPECT_TRUE(engine.IsDecSuccess());
    EXPECT_EQ(dir.entries(), QStringList({"tiny"}));
}

// Both calls return false, but only the second fails to decode, so only it clears the flag.
TEST(FileCodec, ConversionFlagsMoveAsTheTextConversionWould) {
    TempDir dir;
    clsBASE64 engine;
    // Decodes (flag True) but to one byte: no file.
    EXPECT_FALSE(engine.DecodeFile(dir.write("one", "QQ=="), dir.path("o"), kOverwrite));
    EXPECT_TRUE(engine.IsDecSuccess());
    // Does not decode: flag False.
    EXPECT_FALSE(engine.DecodeFile(dir.write("bad", "YWJj "), dir.path("o"), kOverwrite));
    EXPECT_FALSE(engine.IsDecSuccess());
}

// The input decodes and encodes alike, so both flags end true although no file is written, and an
// existing "old" keeps its content.
TEST(FileCodec, WithoutPermissionNothingIsWrittenButTheFlagShowsTheOutcome) {
    TempDir dir;
    const QString in = dir.write("in", "YWJj");
    clsBASE64 engine;
    EXPECT_FALSE(engine.EncodeFile(in, dir.path("new"), kKeep));
    EXPECT_TRUE(engine.IsEncSuccess());
    EXPECT_FALSE(engine.DecodeFile(in, dir.path("new"), kKeep));
    EXPECT_TRUE(engine.IsDecSuccess());
    const QString old = dir.write("old", "keep me");
    EXPECT_FALSE(engine.DecodeFile(in, old, kKeep));
    EXPECT_EQ(readAll(old), "keep me");
    EXPECT_EQ(dir.entries(), QStringList({"in", "old"}));
}

// A 1000-byte old output must not leave a tail behind the four new characters.
TEST(FileCodec, ReplacesALongerOutputWholly) {
    TempDir dir;
    const QString in = dir.write("in", "ab");
    const QString out = dir.write("out", QByteArray(1000, 'z'));
    clsBASE64 engine;
    ASSERT_TRUE(engine.EncodeFile(in, out, kOverwrite));
    EXPECT_EQ(readAll(out), "YWI=");
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
}

// Reading and writing the same path must still yield the whole conversion of the original bytes,
// with no temporary file left in the folder.
TEST(FileCodec, OutputEqualToInputIsReplacedByItsConversion) {
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(10000, 5);
    const QString path = dir.write("same", bytes);
    clsBASE64 engine;
    ASSERT_TRUE(engine.EncodeFile(path, path, kOverwrite));
    EXPECT_EQ(readAll(path), kavrel::test::referenceEncode(bytes));
    ASSERT_TRUE(engine.DecodeFile(path, path, kOverwrite));
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(dir.entries(), QStringList({"same"}));
}

// The failure text is "Cannot replace out: " plus the system's reason for EACCES, even when run as
// root. Encode("a") then sets the flag false, and the refused file call keeps it false.
TEST(FileCodec, ReadOnlyOutputStaysAsItWasAlsoForRoot) {
    TempDir dir;
    const QString in = dir.write("in", "abcdef");
    const QString out = dir.write("out", "read only");
    ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ReadGroup));
    clsBASE64 engine;
    engine.Encode("ab");
    EXPECT_FALSE(engine.EncodeFile(in, out, kOverwrite));
    EXPECT_EQ(engine.FileFailure(), QStringLiteral("Cannot replace out: ") +
                                        QString::fromStdString(kavrel::test::systemReason(EACCES)));
    EXPECT_TRUE(engine.IsEncSuccess()) << "refused before converting: the flag stays";
    engine.Encode("a");
    EXPECT_FALSE(engine.EncodeFile(in, out, kOverwrite));
    EXPECT_FALSE(engine.IsEncSuccess()) << "refused before converting: the flag stays";
    EXPECT_EQ(readAll(out), "read only");
    // The same when the read-only file is also the input.
    ASSERT_TRUE(QFile::setPermissions(in, QFile::ReadOwner));
    EXPECT_FALSE(engine.EncodeFile(in, in, kOverwrite));
    EXPECT_EQ(readAll(in), "abcdef");
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
}

// A folder as input, a folder as output and an output in a missing folder all fail; the folder
// stays empty.
TEST(FileCodec, FoldersAndMissingFoldersFail) {
    TempDir dir;
    const QString in = dir.write("in", "abcdef");
    ASSERT_TRUE(QDir(dir.path("")).mkdir("folder"));
    clsBASE64 engine;
    EXPECT_FALSE(engine.EncodeFile(dir.path("folder"), dir.path("out"), kOverwrite));
    EXPECT_FALSE(engine.EncodeFile(in, dir.path("folder"), kOverwrite));
    EXPECT_FALSE(engine.EncodeFile(in, dir.path("nowhere/out"), kOverwrite));
    EXPECT_EQ(dir.entries(), QStringList({"folder", "in"}));
    EXPECT_TRUE(QDir(dir.path("folder")).isEmpty());
}

// Both a fresh write and a replace under a 250-character name must succeed and leave only the two
// names.
TEST(FileCodec, TargetNamesNearTheFileSystemsLimitAreWritten) {
    TempDir dir;
    const QString name(250, u'n');
    clsBASE64 engine;
    ASSERT_TRUE(engine.EncodeFile(dir.write("in", "abcdef"), dir.path(name), kOverwrite));
    EXPECT_EQ(readAll(dir.path(name)), "YWJjZGVm");
    ASSERT_TRUE(engine.EncodeFile(dir.path("in"), dir.path(name), kOverwrite)) << "replaced";
    EXPECT_EQ(dir.entries(), QStringList({"in", name}));
}

// A lone high surrogate has no valid encoding, so the path cannot be spelled; neither as output
// nor as input may it leave anything in the folder.
TEST(FileCodec, NamesTheFileSystemCannotSpellFailCleanly) {
    TempDir dir;
    const QString in = dir.write("in", "abcdef");
    const QString lone = dir.path("out") + QChar(0xD800);
    clsBASE64 engine;
    EXPECT_FALSE(engine.EncodeFile(in, lone, kOverwrite));
    EXPECT_FALSE(engine.EncodeFile(lone, dir.path("out"), kOverwrite));
    EXPECT_EQ(dir.entries(), QStringList({"in"}));
}

// Small blocks put every boundary case (lines, groups, "==" parted) into a short file.
TEST(FileCodec, BlockSizeDoesNotChangeTheOutput) {
    // Sizes 53 to 55 straddle a 54-byte input line, 73 to 75 a 74-character encoded line with its
    // CR LF, and 1 MiB exceeds the whole file.
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(5003, 11);
    const QByteArray encoded = kavrel::test::referenceEncode(bytes);
    const QString in = dir.write("in", bytes);
    const QString b64 = dir.write("in.b64", encoded);
    for (std::size_t block : {1u, 2u, 3u, 53u, 54u, 55u, 73u, 74u, 75u, 4096u, 1u << 20}) {
        const QString out = dir.path("out");
        ASSERT_EQ(convertFile(Direction::Encode, file(in), file(out), kOverwrite, block).outcome,
                  FileOutcome::Written);
        ASSERT_EQ(readAll(out), encoded) << "block " << block;
        ASSERT_EQ(convertFile(Direction::Decode, file(b64), file(out), kOverwrite, block).outcome,
                  FileOutcome::Written);
        ASSERT_EQ(readAll(out), bytes) << "block " << block;
    }
    // "=" and "=" in different blocks, and with a line break between them.
    const QString parted = dir.write("parted", "YWJjZA=\r\n=");
    // Positions in "YWJjZA=\r\n=": a block of 6 ends before the first "=", 7 after it, 8 between
    // CR and LF, 9 leaves the last "=" alone, and 1 parts everything.
    for (std::size_t block : {1u, 6u, 7u, 8u, 9u}) {
        ASSERT_EQ(
            convertFile(Direction::Decode, file(parted), file(dir.path("out")), kOverwrite, block)
                .outcome,
            FileOutcome::Written);
        EXPECT_EQ(readAll(dir.path("out")), "abcd") << "block " << block;
    }
}

// The observer hears of every block with the input's length, and stopping at any point,
// also after the last block, writes nothing: a replaced output stays as it was.
TEST(FileCodec, ProgressIsToldEveryBlockAndStoppingWritesNothing) {
    // 10000 random bytes from seed 5 make three 4096-byte blocks when encoding.
    TempDir dir;
    const QByteArray bytes = kavrel::test::randomBytes(10000, 5);
    const QString in = dir.write("in", bytes);
    const QString b64 = dir.write("in.b64", kavrel::test::referenceEncode(bytes));
    const QString out = dir.write("out", "precious");
    std::vector<std::uint64_t> seen;
    const auto record = [&](std::uint64_t read, std::optional<std::uint64_t> length) {
        EXPECT_EQ(length, std::optional<std::uint64_t>(bytes.size()));
        seen.push_back(read);
        return true;
    };
    ASSERT_EQ(
        convertFile(Direction::Encode, file(in), file(dir.path("new")), kOverwrite, 4096, record)
            .outcome,
        FileOutcome::Written);
    // Three blocks, then once more before the output is put in place.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{4096, 8192, 10000, 10000}));

    for (const bool decode : {false, true}) {
        // The observer answers stop on its stopAt-th call, so stopAt 1 to 4 stops after each block
        // and at the final question. Decoding uses 5400-byte blocks because 10000 bytes encode to
        // 185 lines of 74 plus 16 characters, 13706 in all: also three blocks and a final
        // question.
        for (std::size_t stopAt = 1; stopAt <= 4; ++stopAt) {
            std::size_t calls = 0;
            const FileConversion result = convertFile(
                decode ? Direction::Decode : Direction::Encode, file(decode ? b64 : in), file(out),
                kOverwrite, decode ? 5400 : 4096,
                [&](std::uint64_t, std::optional<std::uint64_t>) { return ++calls < stopAt; });
            EXPECT_EQ(result.outcome, FileOutcome::Stopped) << decode << " at " << stopAt;
            EXPECT_EQ(calls, stopAt);
            EXPECT_EQ(readAll(out), "precious");
        }
    }
    // "new" stays from the first, unstopped conversion; no stopped run may add anything.
    EXPECT_EQ(dir.entries(), QStringList({"in", "in.b64", "new", "out"}));
}

TEST(FileCodec, RoundTripsBinaryFilesOfManySizes) {
    TempDir dir;
    clsBASE64 engine;
    // Sizes sit on either side of the 3-byte group and 54-byte line boundaries; the seed is the
    // size itself, and one-byte files are skipped because they are refused.
    for (qsizetype n : {2, 3, 4, 53, 54, 55, 107, 108, 109, 65536, 1 << 20, (1 << 20) + 5}) {
        const QByteArray bytes = kavrel::test::randomBytes(n, static_cast<std::uint32_t>(n));
        const QString in = dir.write("in", bytes);
        ASSERT_TRUE(engine.EncodeFile(in, dir.path("in.b64"), kOverwrite)) << n;
        EXPECT_EQ(readAll(dir.path("in.b64")), kavrel::test::referenceEncode(bytes)) << n;
        ASSERT_TRUE(engine.DecodeFile(dir.path("in.b64"), dir.path("back"), kOverwrite)) << n;
        EXPECT_EQ(readAll(dir.path("back")), bytes) << n;
    }
    // Lines of 72 characters after the file's size: L + 2 * (L div 72).
    const qsizetype n = 100000;
    // Worked example: 100000 bytes give 33334 groups, 133336 characters, and 1851 CR LF pairs,
    // 137038 bytes in all, which matches 1851 lines of 74 plus 64 characters.
    const qsizetype base = (n + 2) / 3 * 4;
    // The input's size is checked first, so a wrong result points at the encoding rather than at
    // the write.
    EXPECT_EQ(QFile(dir.write("sized", QByteArray(n, 'q'))).size(), n);
    ASSERT_TRUE(engine.EncodeFile(dir.path("sized"), dir.path("sized.b64"), kOverwrite));
    EXPECT_EQ(QFile(dir.path("sized.b64")).size(), base + 2 * (base / 72));
}

}  // namespace

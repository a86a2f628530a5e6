// modPATH: whether a file is there, and the name part of a path.
#include <gtest/gtest.h>

#include <QDir>

#include "TempDir.h"
#include "modPATH.h"

namespace {

TEST(FileExists, TrueOnlyForFilesWhoseLengthCanBeRead) {
    kavrel::test::TempDir dir;
    EXPECT_TRUE(modPATH::FileExists(dir.write("file", "x")));
    EXPECT_TRUE(modPATH::FileExists(dir.write("empty", "")));
    EXPECT_FALSE(modPATH::FileExists(dir.path("missing")));
    // dir.path("") names the temporary folder itself, which exists but is not a file.
    EXPECT_FALSE(modPATH::FileExists(dir.path("")));  // a folder
    EXPECT_FALSE(modPATH::FileExists(""));
    // fromLatin1 with an explicit length of 8 keeps the NUL inside the string, so the name holds a
    // character that no file name on disk can contain.
    EXPECT_FALSE(modPATH::FileExists(QString::fromLatin1("bad\0name", 8)));
    // 0xD800 is an unpaired UTF-16 surrogate, so this name has no valid encoding to hand to the
    // file system.
    EXPECT_FALSE(modPATH::FileExists(dir.path("lone") + QChar(0xD800)));
}

// One table row: a path written with '/' and the name GetFileName is expected to return for it.
struct NameRow {
    QString path;
    QString name;
};

class GetFileNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(GetFileNameTest, TakesThePartAfterTheLastSeparator) {
    // Written with "/" and turned into this platform's separator.
    QString path = GetParam().path;
    // Only the row's path is converted, so on Windows "a/b/c.tar.gz" becomes "a\b\c.tar.gz" before
    // the call.
    path.replace(u'/', QDir::separator());
    EXPECT_EQ(modPATH::GetFileName(path), GetParam().name);
}

// Trimming applies to the part after the split, so a tail made only of spaces ends up empty.
INSTANTIATE_TEST_SUITE_P(Table, GetFileNameTest,
                         ::testing::Values(NameRow{"/data/report.pdf", "report.pdf"},
                                           NameRow{"/report.pdf", "report.pdf"},
                                           NameRow{"a/b/c.tar.gz", "c.tar.gz"},
                                           // spaces trimmed at both ends, nothing else
                                           NameRow{"/data/  my file.txt  ", "my file.txt"},
                                           NameRow{"/data/\tname", "\tname"},
                                           // no separator, or nothing after it
                                           NameRow{"report.pdf", ""}, NameRow{"", ""},
                                           NameRow{"/data/", ""}, NameRow{"/data/   ", ""}));

TEST(GetFileName, ABackslashSeparatesOnlyOnWindows) {
    // This path skips the separator replacement, so on Windows the backslash is the last separator
    // and only "b.txt" remains.
    const QString name = modPATH::GetFileName("/data/a\\b.txt");
    if (QDir::separator() == u'/') {
        EXPECT_EQ(name, "a\\b.txt") << "a backslash is part of a Linux name";
    } else {
        EXPECT_EQ(name, "b.txt");
    }
}

}  // namespace

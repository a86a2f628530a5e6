// IsBase64: the character test applied to pasted text.
#include <gtest/gtest.h>

#include <QString>

#include "clsBASE64.h"

namespace {

struct Row {
    QString text;
    bool base64;
};

void PrintTo(const Row &r, std::ostream *os) {
    *os << '"' << r.text.toStdString() << '"';
}

class IsBase64Test : public ::testing::TestWithParam<Row> {};

TEST_P(IsBase64Test, Judges) {
    clsBASE64 engine;
    EXPECT_EQ(engine.IsBase64(GetParam().text), GetParam().base64);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, IsBase64Test,
    ::testing::Values(
        // blanks and line breaks are removed first; nothing left is accepted
        Row{"   ", true}, Row{"\t\t", true}, Row{"\r\n", true}, Row{" \t\r\n ", true},
        Row{"YWJjZA==", true}, Row{"YWJj ZA==", true}, Row{"YWJj\r\nZA==", true},
        Row{"YWJj\tZA==", true},
        // characters only: no length or padding rule
        Row{"YWJjZA=", true}, Row{"Q", true}, Row{"=", true}, Row{"==", true},
        // "=" in the position before the last, followed by an alphabet character
        Row{"QQ=Q", true}, Row{"+/09azAZ", true},
        // a trailing blank after the pad is removed before the positions are counted
        Row{"QQ== ", true}));

INSTANTIATE_TEST_SUITE_P(
    Refused, IsBase64Test,
    ::testing::Values(Row{"", false},
                      // "=" before the last two positions
                      Row{"YW=Jj", false}, Row{"====", false}, Row{"=QQQ", false},
                      // URL-safe alphabet and punctuation named by the test
                      Row{"YWJj-ZA", false}, Row{"YWJj_ZA", false}, Row{"a.b", false},
                      Row{"a,b", false}, Row{"a\\b", false}, Row{"a|b", false}, Row{"a~b", false},
                      // characters that nothing names are refused as well
                      Row{"ab'c", false}, Row{"ab\"c", false},
                      Row{QString::fromUtf8("YW\xc3\xa9j"), false},
                      // only space, CR, LF and TAB count as blanks
                      Row{QString::fromUtf8("YWJj\xc2\xa0ZA"), false}, Row{"YWJj\fZA", false},
                      Row{"YWJj\vZA", false}, Row{QString::fromLatin1("YW\0Jj", 5), false}));

}  // namespace

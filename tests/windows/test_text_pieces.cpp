// Cutting a long text into pieces for a text box.
#include <gtest/gtest.h>

#include <QString>

#include "viewer/TextPieces.h"

namespace {

struct PieceCase {
    QString text;
    qsizetype from, maxLength, end;
    const char *why;
};

TEST(TextPieces, EndAfterALineBreakAndKeepLongLinesWhole) {
    const PieceCase cases[] = {
        {"short", 0, 100, 5, "the rest fits"},
        {"ab\ncd\nef", 0, 7, 6, "after the last LF in reach"},
        {"ab\r\ncd\r\n", 0, 3, 4, "CR LF together"},
        {"ab\r\ncd", 4, 3, 6, "the rest fits"},
        {"abcdef\ngh", 0, 4, 7, "a longer line whole, to its LF"},
        {"abcdef\rgh", 0, 4, 9, "no LF at all: to the end"},
        {"ab\ncd", 0, 0, 3, "always one character at least"},
    };
    for (const PieceCase &c : cases) {
        EXPECT_EQ(kavrel::nextPieceEnd(c.text, c.from, c.maxLength), c.end) << c.why;
    }
}

// Pieces put one after another give back the text, whatever the piece length.
TEST(TextPieces, PiecesJoinToTheWholeText) {
    QString text;
    for (int i = 0; i < 500; ++i) {
        text += QString(i % 13, u'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
        text += QChar(0xD83D);
        text += QChar(0xDE00);
    }
    for (qsizetype length : {1, 2, 3, 7, 64, 1000}) {
        QString joined;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype end = kavrel::nextPieceEnd(text, at, length);
            ASSERT_GT(end, at);
            const QString piece = text.mid(at, end - at);
            EXPECT_TRUE(end == text.size() || piece.endsWith(u'\n'));
            joined += piece;
            at = end;
        }
        EXPECT_EQ(joined, text) << length;
    }
}

}  // namespace

namespace {

struct BreakCase {
    QString text;
    QString shown;
    std::vector<qsizetype> added;  // box positions: CR LF is one
    const char *why;
};

TEST(TextPieces, LongLinesAreBrokenWhereABoxCountsTheBreaks) {
    const BreakCase cases[] = {
        {"abc\ndef", "abc\ndef", {}, "nothing too long"},
        {"abcdefg", "abc\ndef\ng", {3, 7}, "one line in three"},
        {"abcdef", "abc\ndef", {3}, "no empty line at the end"},
        {"ab\r\ncdefg\r\nhij", "ab\r\ncde\nfg\r\nhij", {6}, "CR LF counted once"},
        {QStringLiteral("ab\U0001F600c"),
         QStringLiteral("ab\n\U0001F600c"),
         {2},
         "a surrogate pair stays whole"},
    };
    for (const BreakCase &c : cases) {
        const kavrel::BrokenLines broken = kavrel::breakLongLines(c.text, 3);
        EXPECT_EQ(broken.text, c.shown) << c.why;
        EXPECT_EQ(broken.added, c.added) << c.why;
    }
}

// Copying maps the box's positions back into the result: the added breaks are left out
// and every line break of the result comes back as it was (CR LF, lone CR, LF).
TEST(TextPieces, CopyingTakesTheResultsOwnCharacters) {
    // "ab\r\ncdefg\rhij\nk" in a box that broke it after "cde": a b | c d e + f g | h i j | k
    const QString text = "ab\r\ncdefg\rhij\nk";
    const std::vector<qsizetype> added{6};
    const auto copied = [&](qsizetype from, qsizetype to) {
        const qsizetype start = kavrel::resultOffset(text, from, added);
        return text.mid(start, kavrel::resultOffset(text, to, added) - start);
    };
    struct Case {
        qsizetype from;
        qsizetype to;
        const char *copied;
        const char *why;
    };
    const Case cases[] = {
        {0, 15, "ab\r\ncdefg\rhij\nk", "all: CR LF, lone CR and LF as they were"},
        {4, 9, "defg", "across the added break"},
        {7, 9, "fg", "after it"},
        {6, 7, "", "only it"},
        {1, 4, "b\r\nc", "a CR LF whole"},
        {9, 11, "\rh", "a lone CR"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(copied(c.from, c.to), QString::fromUtf8(c.copied)) << c.why;
    }
}

}  // namespace

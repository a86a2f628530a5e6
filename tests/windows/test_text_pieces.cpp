// Cutting a long text into pieces for a text box.
#include <gtest/gtest.h>

#include <QString>

#include "TextPieces.h"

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

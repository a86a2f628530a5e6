// The byte-level helpers behind the conversions: line-break removal and the pad count.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <random>

#include "Base64Codec.h"

using namespace kavrel::b64;

namespace {

QByteArray removeBreaks(const QByteArray &text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    out.resize(static_cast<qsizetype>(
        removeLineBreaks(text.constData(), static_cast<std::size_t>(text.size()), out.data())));
    return out;
}

QByteArray removeBreaksByHand(QByteArray text) {
    return text.replace('\r', QByteArray()).replace('\n', QByteArray());
}

TEST(RemoveLineBreaks, DropsEveryCrAndLfAndNothingElse) {
    const QByteArray line(72, 'A');
    const QByteArray rows[] = {
        "",
        "\r",
        "\n",
        "\r\n",
        "ab",
        "a\rb\nc\r\nd",
        " \t\f\v\x85",
        // the encoder's lines, and lines that only look like them at positions 72 and 73
        (line + "\r\n").repeated(3),
        line + "\r\n" + line,
        QByteArray(40, 'A') + "\n" + QByteArray(31, 'A') + "\r\n" + line + "\r\n",
        QByteArray(71, 'A') + "\r" + "\r\n",
        line + "\r\r\n\n" + line,
        // lines of other lengths
        (QByteArray(76, 'B') + "\r\n").repeated(5),
        (QByteArray(64, 'C') + "\n").repeated(5),
        (QByteArray(5, 'D') + "\r").repeated(20),
    };
    for (const QByteArray &row : rows) {
        EXPECT_EQ(removeBreaks(row), removeBreaksByHand(row)) << row.toStdString();
    }
}

TEST(RemoveLineBreaks, AgreesWithTheObviousLoopOnRandomText) {
    std::mt19937 engine(17);
    const char pool[] = "AB=\r\n";
    for (int round = 0; round < 2000; ++round) {
        QByteArray text(static_cast<qsizetype>(engine() % 300), Qt::Uninitialized);
        for (char &c : text) {
            c = pool[engine() % 5];
        }
        ASSERT_EQ(removeBreaks(text), removeBreaksByHand(text)) << text.toStdString();
    }
}

TEST(RemoveLineBreaks, WorksInPlace) {
    QByteArray text = (QByteArray(72, 'Q') + "\r\n").repeated(4) + "ab\ncd";
    const QByteArray expected = removeBreaksByHand(text);
    const std::size_t n =
        removeLineBreaks(text.constData(), static_cast<std::size_t>(text.size()), text.data());
    EXPECT_EQ(text.left(static_cast<qsizetype>(n)), expected);
}

TEST(PadCount, TwoForAnyPairOneForASingleSign) {
    struct Row {
        const char *text;
        int pad;
    };
    for (const Row &row :
         {Row{"", 0}, Row{"YWJj", 0}, Row{"YWI=", 1}, Row{"YW==", 2}, Row{"=", 1}, Row{"==", 2},
          Row{"=A=A=", 1}, Row{"QQ==QUJD", 2}, Row{"A=A==", 2}, Row{"===", 2}}) {
        EXPECT_EQ(padCount(row.text, std::strlen(row.text)), row.pad) << row.text;
    }
}

TEST(EncodedLength, CountsLinesOf72WithCrLf) {
    // Worked out line by line: every 54 bytes make a line of 72 characters and CR LF;
    // the bytes left over make 4 characters per 3 or fewer, and CR LF only when they
    // fill a whole line too (52 or 53 bytes).
    struct Row {
        std::size_t bytes;
        std::size_t chars;
    };
    for (const Row &row : {
             Row{0, 0},
             Row{1, 4},
             Row{51, 68},
             Row{52, 74},
             Row{53, 74},
             Row{54, 74},
             Row{55, 78},
             Row{108, 148},
             // Past 4 GiB: 67 108 864 full lines.
             Row{3'623'878'656, 4'966'055'936},
             // 80 000 000 lines and 51 bytes (68 characters), or 53 (a full line).
             Row{4'320'000'051, 5'920'000'068},
             Row{4'320'000'053, 5'920'000'074},
             // 5 GiB + 1: 99 420 539 lines and 15 bytes (20 characters).
             Row{5'368'709'121, 7'357'119'906},
         }) {
        EXPECT_EQ(encodedLength(row.bytes), row.chars) << row.bytes;
    }
}

}  // namespace

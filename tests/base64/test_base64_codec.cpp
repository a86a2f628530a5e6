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
    EXPECT_EQ(encodedLength(0), 0u);
    EXPECT_EQ(encodedLength(1), 4u);
    EXPECT_EQ(encodedLength(53), 74u);
    EXPECT_EQ(encodedLength(54), 74u);
    EXPECT_EQ(encodedLength(55), 78u);
    // Sizes past 4 GiB stay exact: L + 2 * (L div 72).
    const std::size_t n = (std::size_t{5} << 30) + 1;
    const std::size_t base = (n + 2) / 3 * 4;
    EXPECT_EQ(encodedLength(n), base + 2 * (base / 72));
    EXPECT_GT(encodedLength(n), std::size_t{1} << 32);
}

}  // namespace

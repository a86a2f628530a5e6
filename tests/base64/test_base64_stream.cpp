// Conversions fed in pieces give exactly what one conversion of the whole gives.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "Reference.h"
#include "clsBASE64.h"

using namespace kavrel::b64;

namespace {

QByteArray encodeInPieces(const QByteArray &bytes, qsizetype piece) {
    EncodeStream stream;
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); i += piece) {
        const qsizetype n = std::min(piece, bytes.size() - i);
        std::vector<char> buffer(EncodeStream::maxFeedOutput(static_cast<std::size_t>(n)));
        const std::size_t written =
            stream.feed(reinterpret_cast<const std::uint8_t *>(bytes.constData() + i),
                        static_cast<std::size_t>(n), buffer.data());
        out.append(buffer.data(), static_cast<qsizetype>(written));
    }
    std::vector<char> tail(EncodeStream::kMaxFinishOutput);
    out.append(tail.data(), static_cast<qsizetype>(stream.finish(tail.data())));
    return out;
}

struct Decoded {
    bool decoded;
    QByteArray bytes;
    std::uint64_t total;
};

Decoded decodeInPieces(const QByteArray &text, qsizetype piece,
                       const Kernels &kernels = activeKernels()) {
    DecodeStream stream(kernels);
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += piece) {
        const qsizetype n = std::min(piece, text.size() - i);
        std::vector<std::uint8_t> buffer(DecodeStream::maxFeedOutput(static_cast<std::size_t>(n)));
        const std::size_t written =
            stream.feed(text.constData() + i, static_cast<std::size_t>(n), buffer.data());
        out.append(reinterpret_cast<const char *>(buffer.data()), static_cast<qsizetype>(written));
    }
    std::vector<std::uint8_t> tail(DecodeStream::kMaxFinishOutput);
    const DecodeStream::Outcome outcome = stream.finish(tail.data());
    out.append(reinterpret_cast<const char *>(tail.data()),
               static_cast<qsizetype>(outcome.written));
    return {outcome.decoded, out, outcome.total};
}

// The whole text at once as the rules read, as the reference for the pieces.
QByteArray decodeWhole(const QByteArray &text) {
    return kavrel::test::referenceDecode(text).bytes;
}

const qsizetype kPieces[] = {1, 2, 3, 4, 5, 7, 53, 54, 55, 73, 74, 75, 1000, 1 << 20};

TEST(EncodeStream, AnyPiecesGiveTheWholeEncoding) {
    for (qsizetype n : {0, 1, 2, 53, 54, 55, 108, 161, 1000, 5000}) {
        const QByteArray bytes = kavrel::test::randomBytes(n, static_cast<std::uint32_t>(n));
        const QByteArray whole = kavrel::test::referenceEncode(bytes);
        for (qsizetype piece : kPieces) {
            ASSERT_EQ(encodeInPieces(bytes, piece), whole) << n << " bytes in pieces of " << piece;
        }
    }
}

// Decoding in pieces agrees with clsBASE64::Decode on success and with one pass over the
// whole text on the bytes and the pad count.
TEST(DecodeStream, AnyPiecesGiveTheWholeDecoding) {
    const QByteArray texts[] = {
        "YWJj",
        "YWJjZA==",
        "YWJj\r\nZA==",
        "YWJj\nZA==\r\n",
        "QQ==QUJD",
        "YWJjZA=\r\n=",
        "YWJjZA=\r\n\r\n=",
        "=\r\n=AAAAA",
        "=\r\n=AAAAAA",
        "YWI=",
        "YW Jj",
        "YWJjZ",
        "\r\n",
        "!!!!",
        "YW\tJ",
        "\r\nYWJj\r\n\r\n",
        // a long text with "=" only at its very end, and one with "=" at a block edge
        kavrel::test::referenceEncode(kavrel::test::randomBytes(3001, 7)),
        QByteArray(999, 'A') + "=" + QByteArray(999, 'A') + "=",
    };
    clsBASE64 engine;
    for (const QByteArray &text : texts) {
        engine.Decode(QString::fromLatin1(text));
        const bool expected = engine.IsDecSuccess();
        const QByteArray whole = expected ? decodeWhole(text) : QByteArray();
        for (qsizetype piece : kPieces) {
            const Decoded got = decodeInPieces(text, piece);
            ASSERT_EQ(got.decoded, expected) << text.left(40).toStdString() << " / " << piece;
            if (expected) {
                // (A text that does not decode leaves partial bytes; the file layer drops them.)
                ASSERT_EQ(got.bytes, whole) << text.left(40).toStdString() << " / " << piece;
                ASSERT_EQ(got.total, static_cast<std::uint64_t>(got.bytes.size()));
            }
        }
    }
}

// Line breaks and "=" where the decoding loop has to stop, on every set of loops this CPU
// runs, whole or in pieces.
TEST(DecodeStream, EveryKernelDecodesLineBreaksAndPadsAsTheRulesRead) {
    const QByteArray line(72, 'A');
    const QByteArray texts[] = {
        // line breaks only, and among other characters
        "\r",
        "\r\n",
        "ab\r\n",
        "a\rb\nc\r\nd",
        " \t\f\v",
        "\x85\xff\x80"
        "A",
        // the encoder's lines, and lines that only look like them at positions 72 and 73
        (line + "\r\n").repeated(3),
        line + "\r\n" + line,
        QByteArray(40, 'A') + "\n" + QByteArray(32, 'A') + "\r\n" + line + "\r\n",
        QByteArray(71, 'A') + "\r" + "A\r\n",
        line + "\r\r\n\n" + line,
        // lines of other lengths
        (QByteArray(76, 'B') + "\r\n").repeated(5),
        (QByteArray(64, 'C') + "\n").repeated(5),
        (QByteArray(5, 'D') + "\r").repeated(20),
        (QByteArray(75, 'E') + "\r\n").repeated(4),
        // the pad count: "==" anywhere gives two, a single "=" one
        "YWJj",
        "YWI=",
        "YW==",
        "QQ==QUJD",
        "A=A==A==",
        "====",
        "=A=A",
        line + "\r\n" + QByteArray(68, 'B') + "=\r\n=AAA\r\n",
        line + "=" + QByteArray(71, 'C') + "\r\n",
        // bytes of every kind, where the kernel gets little done, then lines again
        kavrel::test::randomBytes(400, 3),
        kavrel::test::randomBytes(401, 4) + "\r\n" + (line + "\r\n").repeated(3) + "QUI=",
    };
    for (const Kernels *kernels : availableKernels()) {
        for (const QByteArray &text : texts) {
            const kavrel::test::WholeDecode expected = kavrel::test::referenceDecode(text);
            for (qsizetype piece : {qsizetype{1}, qsizetype{3}, qsizetype{73}, text.size() + 1}) {
                const Decoded got = decodeInPieces(text, piece, *kernels);
                ASSERT_EQ(got.decoded, expected.decoded)
                    << kernels->name << ": " << text.toStdString() << " / " << piece;
                if (expected.decoded) {
                    ASSERT_EQ(got.bytes, expected.bytes)
                        << kernels->name << ": " << text.toStdString() << " / " << piece;
                }
            }
        }
    }
}

// The notes the stream keeps for the explanation: each line break counted once, also a
// CR LF parted by a piece boundary, and every character that is not a break.
TEST(DecodeStream, CountsLinesOnceAcrossPieces) {
    struct Row {
        const char *piece;
        std::uint64_t lines, significant;  // after the piece
    };
    DecodeStream stream;
    std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(200));
    for (const Row &row :
         {Row{"QUJD\r\nQUJD\r", 3, 8}, Row{"\nQU\nJD", 4, 12}, Row{"QU\r\nJD\r\r\n\n", 8, 16},
          Row{"QUJ=", 8, 20}, Row{"Q!JD\r\n", 9, 24}, Row{"", 9, 24}}) {
        stream.feed(row.piece, std::strlen(row.piece), out.data());
        EXPECT_EQ(stream.check().lines(), row.lines) << row.piece;
        EXPECT_EQ(stream.check().significant(), row.significant) << row.piece;
    }
}

TEST(DecodeStream, PadSignsPartedByABlockBoundaryStillCountAsTwo) {
    // "YWJjZA=" then "=" in the next piece: two pad bytes, "abcd".
    const Decoded got = decodeInPieces("YWJjZA==", 7);
    EXPECT_TRUE(got.decoded);
    EXPECT_EQ(got.bytes, "abcd");
    // Signs in different pieces that are not neighbours count as one.
    const Decoded apart = decodeInPieces("YW=jZA=A", 4);
    EXPECT_TRUE(apart.decoded);
    EXPECT_EQ(apart.bytes.size(), 5);
}

TEST(DecodeStream, RoundTripsRandomBytesAtEveryLength) {
    for (qsizetype n = 2; n < 400; ++n) {
        const QByteArray bytes = kavrel::test::randomBytes(n, static_cast<std::uint32_t>(n));
        const Decoded got = decodeInPieces(kavrel::test::referenceEncode(bytes), 37);
        ASSERT_TRUE(got.decoded) << n;
        ASSERT_EQ(got.bytes, bytes) << n;
    }
}

}  // namespace

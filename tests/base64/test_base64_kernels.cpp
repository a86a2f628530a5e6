// Every set of inner loops this CPU runs, against the program's encoding as Qt computes it
// and against the decoding loop's rules written out one group at a time.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Reference.h"

using namespace kavrel::b64;
using kavrel::test::randomBytes;
using kavrel::test::referenceEncode;

namespace {

std::vector<const Kernels *> compiledKernels() {
    const KernelList list = availableKernels();
    return {list.begin(), list.end()};
}

class KernelTest : public ::testing::TestWithParam<const Kernels *> {};

std::string kernelName(const ::testing::TestParamInfo<const Kernels *> &info) {
    return info.param->name;
}

// Exactly sized buffers so that AddressSanitizer sees any read or write past the ends.
QByteArray encodeLines(const Kernels &k, const QByteArray &bytes) {
    const auto lines = static_cast<std::size_t>(bytes.size()) / kLineBytes;
    std::vector<std::uint8_t> src(bytes.begin(), bytes.end());
    std::vector<char> dst(lines * kLineTotal);
    k.encodeLines(src.data(), lines, dst.data());
    return QByteArray(dst.data(), static_cast<qsizetype>(dst.size()));
}

struct Decoded {
    std::size_t read = 0;
    QByteArray bytes;
    std::size_t crs = 0, lfs = 0, pairs = 0;
    std::size_t lineStart = 0;  // just after the last break read
    bool operator==(const Decoded &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Decoded &d) {
    return out << "read " << d.read << ", " << d.bytes.size() << " bytes, breaks " << d.crs
               << " CR " << d.lfs << " LF " << d.pairs << " CR LF, last line from " << d.lineStart;
}

// Exactly sized buffers (the output with its allowed scratch) so that AddressSanitizer
// sees any read or write past the ends.
Decoded decodeLines(const Kernels &k, const QByteArray &text) {
    const std::vector<char> src(text.begin(), text.end());
    std::vector<std::uint8_t> dst(src.size() / 4 * 3 + kDecodeScratch);
    const DecodeRun run = k.decodeLines(src.data(), src.size(), dst.data());
    return {
        run.read,
        QByteArray(reinterpret_cast<const char *>(dst.data()), static_cast<qsizetype>(run.written)),
        run.breaks.crs,
        run.breaks.lfs,
        run.breaks.pairs,
        run.lineStart};
}

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// The loop's rules one group at a time: whole groups of alphabet characters, line breaks
// between groups, and a stop before anything else.
Decoded decodeLinesByHand(const QByteArray &text) {
    Decoded d;
    qsizetype i = 0;
    while (i < text.size()) {
        const QByteArray group = text.mid(i, 4);
        if (group.size() == 4 && std::all_of(group.begin(), group.end(), inAlphabet)) {
            const unsigned v = kavrel::test::sextet(group[0]) << 18 |
                               kavrel::test::sextet(group[1]) << 12 |
                               kavrel::test::sextet(group[2]) << 6 | kavrel::test::sextet(group[3]);
            d.bytes += static_cast<char>(v >> 16);
            d.bytes += static_cast<char>(v >> 8 & 0xFF);
            d.bytes += static_cast<char>(v & 0xFF);
            i += 4;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++d.crs;
            ++d.lfs;
            ++d.pairs;
            i += 2;
            d.lineStart = static_cast<std::size_t>(i);
        } else if (text[i] == '\r' || text[i] == '\n') {
            ++(text[i] == '\r' ? d.crs : d.lfs);
            ++i;
            d.lineStart = static_cast<std::size_t>(i);
        } else {
            break;
        }
    }
    d.read = static_cast<std::size_t>(i);
    return d;
}

// Base64 of random bytes in lines of `length` characters, each ended by `lineBreak`.
QByteArray linesOf(qsizetype bytes, qsizetype length, const QByteArray &lineBreak,
                   std::uint32_t seed) {
    const QByteArray plain = randomBytes(bytes, seed).toBase64(QByteArray::OmitTrailingEquals);
    QByteArray text;
    for (qsizetype at = 0; at < plain.size(); at += length) {
        text += plain.mid(at, length) + lineBreak;
    }
    return text;
}

TEST_P(KernelTest, EncodesWholeLinesLikeTheReference) {
    const Kernels &k = *GetParam();
    for (int lines : {0, 1, 2, 3, 7, 31, 100}) {
        const QByteArray bytes = randomBytes(lines * 54, static_cast<std::uint32_t>(lines));
        EXPECT_EQ(encodeLines(k, bytes), referenceEncode(bytes)) << lines << " lines";
    }
}

TEST_P(KernelTest, EncodesEveryByteValueAtEveryOffsetOfALine) {
    const Kernels &k = *GetParam();
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<char>(i);
    }
    // Each line starts one byte further into the cycle of all byte values.
    for (int offset = 0; offset < 54; ++offset) {
        QByteArray bytes;
        for (int i = 0; i < 54 * 6; ++i) {
            bytes += all[(i + offset) % 256];
        }
        EXPECT_EQ(encodeLines(k, bytes), referenceEncode(bytes)) << "offset " << offset;
    }
}

TEST_P(KernelTest, DecodesLinesOfEveryKindLikeTheRules) {
    const Kernels &k = *GetParam();
    struct Row {
        qsizetype length;
        const char *lineBreak;
    };
    // The program's own lines; other tools' lines of 64 and 76; lines that cut groups;
    // short lines; lines about as long as a kernel's block, and longer.
    for (const Row &row :
         {Row{72, "\r\n"}, Row{72, "\n"}, Row{72, "\r"}, Row{64, "\r\n"}, Row{76, "\n"},
          Row{75, "\r\n"}, Row{70, "\n"}, Row{4, "\r\n"}, Row{12, "\n"}, Row{16, "\r\n"},
          Row{24, "\n"}, Row{32, "\r\n"}, Row{60, "\n"}, Row{96, "\r\n"}, Row{100, "\n"},
          Row{128, "\r\n"}, Row{1000, "\r\n"}, Row{72, "\r\n\r\n"}, Row{72, "\n\r"}}) {
        for (const qsizetype bytes : {0, 3, 54, 1000, 5001}) {
            const QByteArray text = linesOf(bytes, row.length, row.lineBreak,
                                            static_cast<std::uint32_t>(bytes + row.length));
            ASSERT_EQ(decodeLines(k, text), decodeLinesByHand(text))
                << bytes << " bytes in lines of " << row.length << " ending in "
                << QByteArray(row.lineBreak).toHex().toStdString();
        }
    }
}

TEST_P(KernelTest, StopsAtEveryCharacterValueAtEveryPlace) {
    const Kernels &k = *GetParam();
    // Three lines of the program's own, so that a character lands in every part of every
    // block: the whole-line loop, the block loop, and the groups after them.
    const QByteArray lines = linesOf(54 * 3, 72, "\r\n", 5);
    for (int value = 0; value < 256; ++value) {
        for (qsizetype place = 0; place < lines.size(); place += value % 2 == 0 ? 1 : 7) {
            QByteArray text = lines;
            text[place] = static_cast<char>(value);
            ASSERT_EQ(decodeLines(k, text), decodeLinesByHand(text))
                << "value " << value << " at " << place;
        }
    }
}

TEST_P(KernelTest, AgreesWithTheRulesOnRandomText) {
    const Kernels &k = *GetParam();
    std::mt19937 engine(29);
    // Mostly alphabet, with line breaks, "=", a blank and a byte from 0x80 up now and then.
    const QByteArray pool =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        "\r\n\r\n= \x80";
    for (int round = 0; round < 3000; ++round) {
        QByteArray text(static_cast<qsizetype>(engine() % 400), Qt::Uninitialized);
        const std::uint32_t rare = engine() % 8;  // how often a character is not alphabet
        for (char &c : text) {
            c = engine() % 64 < rare ? pool[128 + static_cast<qsizetype>(engine() % 7)]
                                     : pool[static_cast<qsizetype>(engine() % 64)];
        }
        ASSERT_EQ(decodeLines(k, text), decodeLinesByHand(text)) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Compiled, KernelTest, ::testing::ValuesIn(compiledKernels()), kernelName);

// The engine picks its loops once per process, so each choice is made in a fresh one:
// started with KAVREL_BASE64_KERNEL as given (nullptr: not set), it ends with the index of
// the chosen set in compiledKernels(), or 99 for a set that is not there.
[[noreturn]] void exitWithChoice(const char *value) {
    if (value == nullptr) {
        qunsetenv("KAVREL_BASE64_KERNEL");
    } else {
        qputenv("KAVREL_BASE64_KERNEL", value);
    }
    const std::vector<const Kernels *> all = compiledKernels();
    const auto chosen = std::find(all.begin(), all.end(), &activeKernels());
    std::exit(chosen == all.end() ? 99 : static_cast<int>(chosen - all.begin()));
}

int choiceWith(const char *value) {
    int status = -1;
    EXPECT_EXIT(
        exitWithChoice(value),
        [&status](int s) {
            status = s;
            return true;
        },
        "");
    for (int i = 0; i < 100; ++i) {
        if (::testing::ExitedWithCode(i)(status)) {
            return i;
        }
    }
    return -1;
}

TEST(KernelChoice, FastestUnlessTheEnvironmentNamesASet) {
    // A re-run of this program, not a copy of this process: the copy would keep a choice
    // already made here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int fastest = static_cast<int>(compiledKernels().size()) - 1;
    EXPECT_EQ(choiceWith(nullptr), fastest)
        << "the fastest set, which compiledKernels() lists last";
    const int withAvx2 = avx2Kernels() != nullptr ? 1 : 0;
    const int withAvx512 = avx512VbmiKernels() != nullptr ? withAvx2 + 1 : withAvx2;
    struct Row {
        const char *value;
        int chosen;
    };
    // A named set this CPU lacks gives the fastest slower one; anything else is ignored.
    for (const Row &row :
         {Row{"portable", 0}, Row{"avx2", withAvx2}, Row{"avx512vbmi", withAvx512},
          Row{"", fastest}, Row{"AVX2", fastest}, Row{"1", fastest}, Row{"sse", fastest}}) {
        EXPECT_EQ(choiceWith(row.value), row.chosen) << '"' << row.value << '"';
    }
}

}  // namespace

// Every compiled set of inner loops against the program's encoding as Qt computes it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdlib>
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
    std::vector<const Kernels *> all{&portableKernels()};
    if (const Kernels *avx2 = avx2Kernels()) {
        all.push_back(avx2);
    }
    return all;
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

QByteArray decodeQuads(const Kernels &k, const QByteArray &text) {
    std::vector<char> src(text.begin(), text.end());
    std::vector<std::uint8_t> dst(src.size() / 4 * 3);
    k.decodeQuads(src.data(), src.size(), dst.data());
    return QByteArray(reinterpret_cast<const char *>(dst.data()),
                      static_cast<qsizetype>(dst.size()));
}

// The value of one character under the program's rule: outside the alphabet is zero.
int sextet(char c) {
    static const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype i = alphabet.indexOf(c);
    return i < 0 ? 0 : static_cast<int>(i);
}

QByteArray decodeByHand(const QByteArray &text) {
    QByteArray out;
    for (qsizetype i = 0; i + 4 <= text.size(); i += 4) {
        const int v = (sextet(text[i]) << 18) | (sextet(text[i + 1]) << 12) |
                      (sextet(text[i + 2]) << 6) | sextet(text[i + 3]);
        out += static_cast<char>((v >> 16) & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    return out;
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

TEST_P(KernelTest, DecodesAlphabetTextLikeTheReference) {
    const Kernels &k = *GetParam();
    for (qsizetype n : {0, 3, 6, 24, 25, 48, 96, 3000, 3001}) {
        const QByteArray bytes = randomBytes(n / 3 * 3, static_cast<std::uint32_t>(n));
        EXPECT_EQ(decodeQuads(k, bytes.toBase64()), bytes) << n << " bytes";
    }
}

TEST_P(KernelTest, DecodesEveryCharacterValueAtEveryPositionOfABlock) {
    const Kernels &k = *GetParam();
    // Characters outside the alphabet, "=" and bytes from 0x80 up included, are zero bits.
    for (int value = 0; value < 256; ++value) {
        for (int position = 0; position < 40; ++position) {
            QByteArray text =
                QByteArray("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlq").left(40);
            text[position] = static_cast<char>(value);
            ASSERT_EQ(decodeQuads(k, text), decodeByHand(text))
                << "value " << value << " at " << position;
        }
    }
}

TEST_P(KernelTest, DecodesArbitraryBytesOfEveryLengthAsZeroBitsOutsideTheAlphabet) {
    const Kernels &k = *GetParam();
    for (qsizetype n = 0; n <= 400; n += 4) {
        const QByteArray text = randomBytes(n, static_cast<std::uint32_t>(1000 + n));
        ASSERT_EQ(decodeQuads(k, text), decodeByHand(text)) << n << " characters";
    }
}

INSTANTIATE_TEST_SUITE_P(Compiled, KernelTest, ::testing::ValuesIn(compiledKernels()), kernelName);

// The engine picks its loops once per process, so each choice is made in a fresh one:
// started with KAVREL_BASE64_PORTABLE as given (nullptr: not set), it ends with the index
// of the chosen set in compiledKernels(), or 99 for a set that is not there.
[[noreturn]] void exitWithChoice(const char *value) {
    if (value == nullptr) {
        qunsetenv("KAVREL_BASE64_PORTABLE");
    } else {
        qputenv("KAVREL_BASE64_PORTABLE", value);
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

TEST(KernelChoice, FastestUnlessTheEnvironmentForcesThePortableLoops) {
    // A re-run of this program, not a copy of this process: the copy would keep a choice
    // already made here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int unforced = choiceWith(nullptr);
    EXPECT_EQ(unforced, static_cast<int>(compiledKernels().size()) - 1)
        << "the fastest set this CPU runs, which compiledKernels() lists last";
    struct Row {
        const char *value;
        bool forced;
    };
    for (const Row &row :
         {Row{"1", true}, Row{"yes", true}, Row{"00", true}, Row{"0", false}, Row{"", false}}) {
        EXPECT_EQ(choiceWith(row.value), row.forced ? 0 : unforced) << '"' << row.value << '"';
    }
}

}  // namespace

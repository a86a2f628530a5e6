// The AVX-512 decoding loop: 64 characters a step, translated by one two-table byte
// permute (VBMI) and packed by two multiply-adds and one more permute, after the method
// Mula and Lemire describe for decoding at nearly the speed of a memory copy. Built with
// the AVX-512 flags on this file only and called only after the dispatcher has checked
// the CPU.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "Base64Kernels.h"
#include "Base64Tables.h"
#include "DecodeLinesLoop.h"

namespace kavrel::b64 {
namespace {

// The sextet of every 7-bit character, 0x80 for those outside the alphabet. The permute
// reads only the low seven bits of a byte, so bytes from 0x80 up are caught by their own
// top bit.
struct SextetsOf7Bits {
    alignas(64) std::uint8_t values[128];
};
constexpr SextetsOf7Bits kSextetsTable = [] {
    SextetsOf7Bits t{};
    for (std::size_t c = 0; c < 128; ++c) {
        t.values[c] = tables::kInAlphabet[c] ? tables::kSextet[c] : 0x80;
    }
    return t;
}();
constexpr const std::uint8_t *kSextetsOf7Bits = kSextetsTable.values;

// After the multiply-adds each 32-bit lane holds one group's three bytes, lowest first;
// output byte k comes from lane k / 3, byte 2 - k % 3. The last 16 bytes are scratch.
constexpr std::uint64_t kGroupBytes = (std::uint64_t{1} << 48) - 1;
struct GroupBytesInOrder {
    alignas(64) std::uint8_t values[64];
};
constexpr GroupBytesInOrder kOrderTable = [] {
    GroupBytesInOrder t{};
    for (std::size_t k = 0; k < 48; ++k) {
        t.values[k] = static_cast<std::uint8_t>(k / 3 * 4 + 2 - k % 3);
    }
    return t;
}();
constexpr const std::uint8_t *kGroupBytesInOrder = kOrderTable.values;

inline __m512i load512(const void *p) {
    return _mm512_loadu_si512(p);
}

// 64 characters into 48 bytes, stored with 16 bytes of scratch (zeros) after them.
class Avx512VbmiBlock {
public:
    static constexpr std::size_t kChars = 64;
    static constexpr std::size_t kStore = 64;
    std::uint64_t decode(const char *src, std::uint8_t *dst) const {
        const __m512i chars = load512(src);
        const __m512i sextets = _mm512_permutex2var_epi8(lowTable_, chars, highTable_);
        const __m512i lanes =
            _mm512_madd_epi16(_mm512_maddubs_epi16(sextets, pairWeights_), quadWeights_);
        // (The zero-masking form: GCC 12 warns about the plain one's undefined source.)
        _mm512_storeu_si512(dst, _mm512_maskz_permutexvar_epi8(kGroupBytes, order_, lanes));
        return _mm512_movepi8_mask(_mm512_or_si512(sextets, chars));
    }

private:
    __m512i lowTable_ = load512(kSextetsOf7Bits);
    __m512i highTable_ = load512(kSextetsOf7Bits + 64);
    __m512i order_ = load512(kGroupBytesInOrder);
    // Two sextets into 12 bits, then two of those into 24.
    __m512i pairWeights_ = _mm512_set1_epi32(0x01400140);
    __m512i quadWeights_ = _mm512_set1_epi32(0x00011000);
};

}  // namespace

DecodeRun decodeLinesAvx512Vbmi(const char *src, std::size_t n, std::uint8_t *dst) {
    return decodeLinesWith(Avx512VbmiBlock{}, src, n, dst);
}

}  // namespace kavrel::b64

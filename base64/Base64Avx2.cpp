// AVX2 versions of the Base64 inner loops. Built with -mavx2 and only called after the
// dispatcher has checked that the CPU supports AVX2.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include <array>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Tables.h"
#include "DecodeLinesLoop.h"

namespace kavrel::b64 {
namespace {

// The byte tables of the loops below, built from the alphabet at compile time.
using Table16 = std::array<std::int8_t, 16>;

// Encoding: the range number of a sextet as sextetsToAscii computes it without branches
// (0..25 -> 0, 26..51 -> 1, 52..61 -> 2..11, 62 -> 12, 63 -> 13), and the offset from a
// sextet to its character in each range.
constexpr std::size_t encodeRange(std::size_t sextet) {
    return (sextet > 51 ? sextet - 51 : 0) + (sextet > 25 ? 1 : 0);
}
constexpr Table16 kEncodeOffsets = [] {
    Table16 t{};
    for (std::size_t sextet = 0; sextet < 64; ++sextet) {
        t[encodeRange(sextet)] = static_cast<std::int8_t>(
            static_cast<int>(static_cast<unsigned char>(tables::kAlphabet[sextet])) -
            static_cast<int>(sextet));
    }
    return t;
}();
// One offset per range must fit every sextet in it.
static_assert([] {
    for (std::size_t sextet = 0; sextet < 64; ++sextet) {
        if (static_cast<int>(sextet) + kEncodeOffsets[encodeRange(sextet)] !=
            static_cast<unsigned char>(tables::kAlphabet[sextet])) {
            return false;
        }
    }
    return true;
}());

// Decoding, by the nibbles of a character. Each high nibble allows a set of low nibbles;
// every distinct set gets a bit. A high nibble's class is its set's bit (bit 4 when it
// allows none), a low nibble's class the bits of the sets that do not allow it, plus bit
// 4: a character is in the alphabet exactly when the two classes share no bit.
struct NibbleClasses {
    Table16 low{};
    Table16 high{};
};
constexpr NibbleClasses kNibbleClasses = [] {
    std::array<unsigned, 16> allowed{};  // per high nibble, a bit per allowed low nibble
    for (unsigned c = 0; c < 128; ++c) {
        allowed[c >> 4] |= tables::kInAlphabet[c] ? 1u << (c & 15) : 0u;
    }
    std::array<unsigned, 4> sets{};  // the distinct non-empty sets; four suffice here
    std::size_t count = 0;
    NibbleClasses classes;
    for (std::size_t h = 0; h < 16; ++h) {
        std::size_t k = 0;
        while (k < count && sets[k] != allowed[h]) {
            ++k;
        }
        if (allowed[h] != 0 && k == count) {
            sets[count++] = allowed[h];
        }
        classes.high[h] = static_cast<std::int8_t>(allowed[h] == 0 ? 0x10 : 1 << k);
    }
    for (std::size_t l = 0; l < 16; ++l) {
        unsigned bits = 0x10;
        for (std::size_t k = 0; k < count; ++k) {
            bits |= (sets[k] >> l & 1u) != 0 ? 0 : 1u << k;
        }
        classes.low[l] = static_cast<std::int8_t>(bits);
    }
    return classes;
}();

// The offset from a character to its sextet by its high nibble; "/" alone among its
// nibble's characters takes slot 1, which no alphabet character's high nibble uses.
constexpr Table16 kDecodeOffsets = [] {
    Table16 t{};
    for (unsigned c = 0; c < 128; ++c) {
        if (tables::kInAlphabet[c]) {
            const std::size_t slot = c == '/' ? 1 : c >> 4;
            t[slot] = static_cast<std::int8_t>(static_cast<int>(tables::kSextet[c]) -
                                               static_cast<int>(c));
        }
    }
    return t;
}();
static_assert([] {
    for (unsigned c = 0; c < 128; ++c) {
        const bool in = (kNibbleClasses.low[c & 15] & kNibbleClasses.high[c >> 4]) == 0;
        const std::size_t slot = c == '/' ? 1 : c >> 4;
        if (in != tables::kInAlphabet[c] ||
            (in && static_cast<int>(c) + kDecodeOffsets[slot] != tables::kSextet[c]) ||
            (c >> 4 == 1 && tables::kInAlphabet[c])) {
            return false;
        }
    }
    return true;
}());

// A table in both 128-bit halves, as the byte shuffles look up per half.
inline __m256i both(const Table16 &t) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(t.data())));
}

// Unaligned loads and stores; the buffers come from callers with byte alignment only.
inline __m128i load128(const void *p) {
    return _mm_loadu_si128(static_cast<const __m128i *>(p));
}
inline __m256i load256(const void *p) {
    return _mm256_loadu_si256(static_cast<const __m256i *>(p));
}
inline void store128(void *p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i *>(p), v);
}
inline void store256(void *p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i *>(p), v);
}

// Each 3-byte group must sit in a 32-bit lane as b1 b0 b2 b1. The masks pick the four
// 6-bit fields out of the two 16-bit halves and the multiplies move each to the bottom
// of its own byte: mulhi shifts right (fields 0 and 2), mullo shifts left (fields 1 and 3).
inline __m256i splitSextets(__m256i in) {
    const __m256i outer = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                             _mm256_set1_epi32(0x04000040));
    const __m256i inner = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                             _mm256_set1_epi32(0x01000010));
    return _mm256_or_si256(outer, inner);
}

inline __m128i splitSextets(__m128i in) {
    const __m128i outer =
        _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
    const __m128i inner =
        _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
    return _mm_or_si128(outer, inner);
}

// Sextet -> character is "add an offset", with one offset per alphabet range. The range
// number is built without branches: 0..25 -> 0, 26..51 -> 1, 52..61 -> 2..11, 62 -> 12,
// 63 -> 13, and a byte shuffle looks the offset up.
inline __m256i sextetsToAscii(__m256i idx) {
    const __m256i range = _mm256_sub_epi8(_mm256_subs_epu8(idx, _mm256_set1_epi8(51)),
                                          _mm256_cmpgt_epi8(idx, _mm256_set1_epi8(25)));
    const __m256i offsets = both(kEncodeOffsets);
    return _mm256_add_epi8(idx, _mm256_shuffle_epi8(offsets, range));
}

inline __m128i sextetsToAscii(__m128i idx) {
    const __m128i range =
        _mm_sub_epi8(_mm_subs_epu8(idx, _mm_set1_epi8(51)), _mm_cmpgt_epi8(idx, _mm_set1_epi8(25)));
    const __m128i offsets =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(kEncodeOffsets.data()));
    return _mm_add_epi8(idx, _mm_shuffle_epi8(offsets, range));
}

// 24 input bytes -> 32 characters. Reads p[0, 28): each 128-bit half holds 12 bytes.
inline __m256i encode24(const std::uint8_t *p) {
    const __m256i in =
        _mm256_inserti128_si256(_mm256_castsi128_si256(load128(p)), load128(p + 12), 1);
    const __m256i groups = _mm256_shuffle_epi8(
        in, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5,
                             4, 7, 6, 8, 7, 10, 9, 11, 10));
    return sextetsToAscii(splitSextets(groups));
}

// The last 12 bytes of a line (p[42, 54)) -> characters 58..71 followed by CR LF, ready
// to be stored at offset 58. The load takes p[38, 54) so it ends exactly at the line's
// end; the 2-byte shift drops characters 56 and 57, which the previous store wrote.
inline __m128i encodeLineEnd(const std::uint8_t *line) {
    const __m128i in = load128(line + 38);
    const __m128i groups =
        _mm_shuffle_epi8(in, _mm_setr_epi8(5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14));
    const __m128i chars = _mm_srli_si128(sextetsToAscii(splitSextets(groups)), 2);
    return _mm_or_si128(chars, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '\r', '\n'));
}

// Characters -> sextets, and the mask of the bytes outside the alphabet (their sextets
// are scratch). Validity: a character is in the alphabet iff the class bits of its low
// nibble and of its high nibble share no bit. Value: add a per-high-nibble offset, with
// '/' (the only character whose offset differs from its nibble's neighbours) moved to its
// own slot.
inline __m256i charsToSextets(__m256i in, __m256i &others) {
    const __m256i lowNibbleClass = both(kNibbleClasses.low);
    const __m256i highNibbleClass = both(kNibbleClasses.high);
    const __m256i offsetByHighNibble = both(kDecodeOffsets);

    const __m256i nibbleMask = _mm256_set1_epi8(0x0f);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(in, 4), nibbleMask);
    const __m256i lo = _mm256_and_si256(in, nibbleMask);
    const __m256i classes = _mm256_and_si256(_mm256_shuffle_epi8(lowNibbleClass, lo),
                                             _mm256_shuffle_epi8(highNibbleClass, hi));
    // Class bytes are at most 0x1b, so a signed "greater than zero" marks the others.
    others = _mm256_cmpgt_epi8(classes, _mm256_setzero_si256());
    // '/' (0x2f) takes slot 1 of the offset table; every other byte uses its high nibble.
    const __m256i slot = _mm256_add_epi8(hi, _mm256_cmpeq_epi8(in, _mm256_set1_epi8('/')));
    return _mm256_add_epi8(in, _mm256_shuffle_epi8(offsetByHighNibble, slot));
}

// 32 sextets -> 24 bytes in the low 24 bytes of the result (the top 8 are zero).
inline __m256i packSextets(__m256i sextets) {
    // Pairs of sextets into 12-bit values, then pairs of those into 24-bit values.
    const __m256i pairs = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
    const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    // Each 32-bit lane holds one group's bytes in reverse order; put them in memory order,
    // 12 per 128-bit half, then close the 4-byte gap between the halves.
    const __m256i bytes = _mm256_shuffle_epi8(
        words, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
}

// 32 characters into 24 bytes, stored with 8 bytes of scratch after them.
struct Avx2Block {
    static constexpr std::size_t kChars = 32;
    static constexpr std::size_t kStore = 32;
    std::uint64_t decode(const char *src, std::uint8_t *dst) const {
        __m256i others;
        store256(dst, packSextets(charsToSextets(load256(src), others)));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(others));
    }
};

}  // namespace

void encodeLinesAvx2(const std::uint8_t *src, std::size_t lines, char *dst) {
    // Per line: reads [0, 28), [24, 52) and [38, 54) of its 54 bytes; writes [0, 32),
    // [32, 64) and [58, 74) of its 74 characters. Nothing outside the line is touched.
    for (std::size_t line = 0; line < lines; ++line) {
        store256(dst, encode24(src));
        store256(dst + 32, encode24(src + 24));
        store128(dst + 58, encodeLineEnd(src));
        src += kLineBytes;
        dst += kLineTotal;
    }
}

DecodeRun decodeLinesAvx2(const char *src, std::size_t n, std::uint8_t *dst) {
    return decodeLinesWith(Avx2Block{}, src, n, dst);
}

}  // namespace kavrel::b64

// The portable Base64 loops: the reference every faster path is tested against.
#include <bit>
#include <cstring>

#include "Base64Kernels.h"
#include "Base64Tables.h"

namespace kavrel::b64 {
namespace {

constexpr std::uint64_t byteSwap(std::uint64_t v) {
    v = ((v & 0x00FF00FF00FF00FFULL) << 8) | ((v >> 8) & 0x00FF00FF00FF00FFULL);
    v = ((v & 0x0000FFFF0000FFFFULL) << 16) | ((v >> 16) & 0x0000FFFF0000FFFFULL);
    return (v << 32) | (v >> 32);
}

std::uint64_t loadBigEndian64(const std::uint8_t *p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) {
        v = byteSwap(v);
    }
    return v;
}

// Writes the eight characters of two 24-bit groups with one store.
void storeTwoGroups(char *dst, std::uint32_t g1, std::uint32_t g2) {
    const std::uint64_t a = tables::kPairs[g1 >> 12];
    const std::uint64_t b = tables::kPairs[g1 & 0xFFF];
    const std::uint64_t c = tables::kPairs[g2 >> 12];
    const std::uint64_t d = tables::kPairs[g2 & 0xFFF];
    const std::uint64_t word = std::endian::native == std::endian::little
                                   ? a | (b << 16) | (c << 32) | (d << 48)
                                   : (a << 48) | (b << 32) | (c << 16) | d;
    std::memcpy(dst, &word, 8);
}

std::uint32_t decodeGroup(const char *s) {
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    return tables::kDecode0[u[0]] | tables::kDecode1[u[1]] | tables::kDecode2[u[2]] |
           tables::kDecode3[u[3]];
}

}  // namespace

void encodeLinesPortable(const std::uint8_t *src, std::size_t lines, char *dst) {
    for (std::size_t line = 0; line < lines; ++line, src += 54, dst += 74) {
        // Eight steps of six bytes each read eight bytes inside the line ...
        for (int step = 0; step < 8; ++step) {
            const std::uint64_t v = loadBigEndian64(src + 6 * step);
            storeTwoGroups(dst + 8 * step, static_cast<std::uint32_t>(v >> 40),
                           static_cast<std::uint32_t>(v >> 16) & 0xFFFFFF);
        }
        // ... and the ninth reads the line's last eight bytes, so nothing past it.
        const std::uint64_t v = loadBigEndian64(src + 46);
        storeTwoGroups(dst + 64, static_cast<std::uint32_t>(v >> 24) & 0xFFFFFF,
                       static_cast<std::uint32_t>(v) & 0xFFFFFF);
        dst[72] = '\r';
        dst[73] = '\n';
    }
}

void decodeQuadsPortable(const char *src, std::size_t n, std::uint8_t *dst) {
    const std::size_t groups = n / 4;
    std::size_t g = 0;
    // Four groups per step; each stores a whole word whose fourth byte the next overwrites.
    for (; g + 5 <= groups; g += 4, src += 16, dst += 12) {
        const std::uint32_t w0 = decodeGroup(src);
        const std::uint32_t w1 = decodeGroup(src + 4);
        const std::uint32_t w2 = decodeGroup(src + 8);
        const std::uint32_t w3 = decodeGroup(src + 12);
        std::memcpy(dst, &w0, 4);
        std::memcpy(dst + 3, &w1, 4);
        std::memcpy(dst + 6, &w2, 4);
        std::memcpy(dst + 9, &w3, 4);
    }
    for (; g < groups; ++g, src += 4, dst += 3) {
        const std::uint32_t w = decodeGroup(src);
        std::memcpy(dst, &w, 3);
    }
}

}  // namespace kavrel::b64

// The portable Base64 loops: the reference every faster path is tested against.
#include <bit>
#include <cstring>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Tables.h"
#include "DecodeLinesLoop.h"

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

// Six groups a step, so that the program's own 72-character lines take three steps. The
// mask has the first bit of a group set when the group holds a character outside the
// alphabet, which is all the shared loop needs; it is worked out only when there is one.
struct PortableBlock {
    static constexpr std::size_t kGroups = 6;
    static constexpr std::size_t kChars = 4 * kGroups;
    static constexpr std::size_t kStore = 3 * kGroups + 1;
    std::uint64_t decode(const char *src, std::uint8_t *dst) const {
        std::uint32_t words[kGroups];
        std::uint32_t any = 0;
        for (std::size_t g = 0; g < kGroups; ++g) {
            words[g] = decodeGroup(src + 4 * g);
            any |= words[g];
            std::memcpy(dst + 3 * g, &words[g], 4);
        }
        if ((any & tables::kNotAlphabet) == 0) {
            return 0;
        }
        std::uint64_t mask = 0;
        for (std::size_t g = 0; g < kGroups; ++g) {
            mask |= std::uint64_t{(words[g] & tables::kNotAlphabet) != 0} << (4 * g);
        }
        return mask;
    }
};

}  // namespace

void encodeLinesPortable(const std::uint8_t *src, std::size_t lines, char *dst) {
    // Each step reads eight bytes and encodes the first six, two groups of three.
    constexpr std::size_t kStepBytes = 6;
    constexpr std::size_t kStepChars = 8;
    constexpr std::size_t kSteps = kLineBytes / kStepBytes;  // 9
    constexpr std::size_t kLastStep = kLineBytes - 8;        // the line's last eight bytes
    for (std::size_t line = 0; line < lines; ++line, src += kLineBytes, dst += kLineTotal) {
        // The first steps read eight bytes inside the line ...
        for (std::size_t step = 0; step + 1 < kSteps; ++step) {
            const std::uint64_t v = loadBigEndian64(src + kStepBytes * step);
            storeTwoGroups(dst + kStepChars * step, static_cast<std::uint32_t>(v >> 40),
                           static_cast<std::uint32_t>(v >> 16) & 0xFFFFFF);
        }
        // ... and the last reads the line's last eight bytes, so nothing past it, and
        // encodes the six at their end.
        const std::uint64_t v = loadBigEndian64(src + kLastStep);
        storeTwoGroups(dst + kStepChars * (kSteps - 1),
                       static_cast<std::uint32_t>(v >> 24) & 0xFFFFFF,
                       static_cast<std::uint32_t>(v) & 0xFFFFFF);
        dst[kLineChars] = '\r';
        dst[kLineChars + 1] = '\n';
    }
}

DecodeRun decodeLinesPortable(const char *src, std::size_t n, std::uint8_t *dst) {
    return decodeLinesWith(PortableBlock{}, src, n, dst);
}

}  // namespace kavrel::b64

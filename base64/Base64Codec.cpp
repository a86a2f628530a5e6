#include "Base64Codec.h"

#include <algorithm>
#include <cstring>

#include "Base64Kernels.h"
#include "Base64Tables.h"

namespace kavrel::b64 {
namespace {

// Encodes the last, partial line (fewer than 54 bytes) with its padding. A tail that
// pads out to 72 characters is still a full line and gets its CR LF.
void encodeTail(const std::uint8_t *src, std::size_t n, char *dst) {
    const char *alphabet = tables::kAlphabet;
    char *out = dst;
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, out += 4) {
        const std::uint32_t v =
            (std::uint32_t{src[i]} << 16) | (std::uint32_t{src[i + 1]} << 8) | src[i + 2];
        out[0] = alphabet[v >> 18];
        out[1] = alphabet[(v >> 12) & 63];
        out[2] = alphabet[(v >> 6) & 63];
        out[3] = alphabet[v & 63];
    }
    if (i < n) {
        const std::uint32_t b1 = i + 1 < n ? src[i + 1] : 0;
        const std::uint32_t v = (std::uint32_t{src[i]} << 16) | (b1 << 8);
        out[0] = alphabet[v >> 18];
        out[1] = alphabet[(v >> 12) & 63];
        out[2] = i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    if (static_cast<std::size_t>(out - dst) == kLineChars) {
        out[0] = '\r';
        out[1] = '\n';
    }
}

// True when one of the eight bytes of w is CR or LF.
bool holdsLineBreak(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t cr = w ^ (ones * '\r');
    const std::uint64_t lf = w ^ (ones * '\n');
    return (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
}

// True when the n characters at s (n a multiple of 8) hold a CR or an LF.
bool lineBreakIn(const char *s, std::size_t n) {
    bool found = false;
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        found |= holdsLineBreak(w);
    }
    return found;
}

}  // namespace

void encode(const std::uint8_t *src, std::size_t n, char *dst) {
    const std::size_t lines = n / kLineBytes;
    activeKernels().encodeLines(src, lines, dst);
    encodeTail(src + lines * kLineBytes, n - lines * kLineBytes, dst + lines * kLineTotal);
}

void decodeQuads(const char *src, std::size_t n, std::uint8_t *dst) {
    activeKernels().decodeQuads(src, n, dst);
}

std::size_t removeLineBreaks(const char *src, std::size_t n, char *dst) {
    char *out = dst;
    std::size_t i = 0;
    while (i < n) {
        // The encoder's own layout, 72 characters and CR LF, moves as one piece.
        if (i + kLineTotal <= n && src[i + kLineChars] == '\r' && src[i + kLineChars + 1] == '\n' &&
            !lineBreakIn(src + i, kLineChars)) {
            std::memmove(out, src + i, kLineChars);
            out += kLineChars;
            i += kLineTotal;
            continue;
        }
        // Anything else goes eight characters at a time, one by one where they hold a break.
        if (i + 8 <= n && !lineBreakIn(src + i, 8)) {
            std::memmove(out, src + i, 8);
            out += 8;
            i += 8;
            continue;
        }
        for (const std::size_t stop = std::min(n, i + 8); i < stop; ++i) {
            const char c = src[i];
            if (c != '\r' && c != '\n') {
                *out++ = c;
            }
        }
    }
    return static_cast<std::size_t>(out - dst);
}

int padCount(const char *text, std::size_t n) {
    int pad = 0;
    const char *end = text + n;
    for (const char *p = text; p < end;) {
        const auto *eq =
            static_cast<const char *>(std::memchr(p, '=', static_cast<std::size_t>(end - p)));
        if (eq == nullptr) {
            break;
        }
        if (eq + 1 < end && eq[1] == '=') {
            return 2;
        }
        pad = 1;
        p = eq + 1;
    }
    return pad;
}

}  // namespace kavrel::b64

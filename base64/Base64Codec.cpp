#include "Base64Codec.h"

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

}  // namespace

void encode(const std::uint8_t *src, std::size_t n, char *dst) {
    const std::size_t lines = n / kLineBytes;
    activeKernels().encodeLines(src, lines, dst);
    encodeTail(src + lines * kLineBytes, n - lines * kLineBytes, dst + lines * kLineTotal);
}

}  // namespace kavrel::b64

// The decoding loop every kernel shares, written once over a Block: Block::kChars
// characters (a multiple of 4) that decode() turns into 3/4 as many bytes, storing
// Block::kStore bytes, and whose returned mask has bit k set when character k is outside
// the alphabet (a kernel may set only the first bit of each group of four instead).
//
// Only the kernel files include this, each compiled for its own instruction set. So that
// no copy compiled for one set is linked into the code of another, everything here has
// internal linkage; from elsewhere it calls only the tables' element access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Base64Kernels.h"
#include "Base64Tables.h"

namespace kavrel::b64 {
namespace {  // NOLINT(google-build-namespaces): internal linkage is the point, see above

// Takes the line break at src[0] into `breaks` and returns how many characters it is: 2
// for CR LF, 1 for a CR or an LF alone, 0 when src[0] is no line break. n >= 1.
std::size_t takeLineBreak(const char *src, std::size_t n, LineBreaks &breaks) {
    if (src[0] == '\n') {
        ++breaks.lfs;
        return 1;
    }
    if (src[0] != '\r') {
        return 0;
    }
    ++breaks.crs;
    if (n > 1 && src[1] == '\n') {
        ++breaks.lfs;
        ++breaks.pairs;
        return 2;
    }
    return 1;
}

// The group's three bytes in the low bytes of the word, and tables::kNotAlphabet when
// one of its characters is outside the alphabet.
std::uint32_t decodeGroup(const char *s) {
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    return tables::kDecode0[u[0]] | tables::kDecode1[u[1]] | tables::kDecode2[u[2]] |
           tables::kDecode3[u[3]];
}

// The plainest loop, one group at a time: decodes into `run` from src[run.read], and
// into dst + run.written, where the blocks left off.
void decodeByGroups(const char *src, std::size_t n, std::uint8_t *dst, DecodeRun &run) {
    std::size_t i = run.read;
    std::uint8_t *out = dst + run.written;
    while (i < n) {
        if (i + 4 <= n) {
            const std::uint32_t w = decodeGroup(src + i);
            if ((w & tables::kNotAlphabet) == 0) {
                std::memcpy(out, &w, 4);  // the fourth byte is scratch
                out += 3;
                i += 4;
                continue;
            }
        }
        const std::size_t taken = takeLineBreak(src + i, n - i, run.breaks);
        if (taken == 0) {
            break;
        }
        i += taken;
        run.lineStart = i;
    }
    run.read = i;
    run.written = static_cast<std::size_t>(out - dst);
}

// Lines of the same length and the same break as the one just ended most likely follow.
// Taking such a line whole, its checks decide only a branch that is rarely wrong, and
// where the next line starts does not wait for them: the loads of the next lines can
// begin before this one's characters are checked. Returns the lines taken.
template <class Block>
std::size_t decodeWholeLines(const Block &block, const char *src, std::size_t n, std::uint8_t *dst,
                             std::size_t length, bool crLf) {
    constexpr std::size_t W = Block::kChars;
    const std::size_t step = length + (crLf ? 2 : 1);
    std::size_t lines = 0;
    for (std::size_t at = 0; at + step <= n; at += step, ++lines) {
        const char *line = src + at;
        std::uint8_t *out = dst + lines * (length / 4 * 3);
        std::uint64_t others = 0;
        for (std::size_t j = 0; j + W < length; j += W) {
            others |= block.decode(line + j, out + j / 4 * 3);
        }
        // The last block ends with the line, over characters decoded already if need be.
        others |= block.decode(line + length - W, out + (length - W) / 4 * 3);
        const bool broken =
            crLf ? line[length] == '\r' && line[length + 1] == '\n' : line[length] == '\n';
        if (others != 0 || !broken) {
            break;
        }
    }
    return lines;
}

// Lines no longer than this are taken whole; what decodeWholeLines stores past the bytes
// that count then stays within kDecodeScratch.
inline constexpr std::size_t kLongestWholeLine = 96;

template <class Block>
DecodeRun decodeLinesWith(const Block &block, const char *src, std::size_t n, std::uint8_t *dst) {
    constexpr std::size_t W = Block::kChars;
    static_assert(W % 4 == 0 && W <= kLongestWholeLine);
    static_assert((kLongestWholeLine - W) / 4 * 3 + Block::kStore <= kDecodeScratch);
    DecodeRun run;
    std::size_t i = 0;
    std::uint8_t *out = dst;
    std::size_t lineStart = 0;
    // Block after block while all characters are alphabet; at another character, the
    // whole groups before it count, and a line break there is stepped over.
    while (i + W <= n) {
        const std::uint64_t others = block.decode(src + i, out);
        if (others == 0) {
            i += W;
            out += W / 4 * 3;
            continue;
        }
        const auto first = static_cast<std::size_t>(__builtin_ctzll(others));
        i += first / 4 * 4;
        out += first / 4 * 3;
        const std::size_t length = i - lineStart;
        // A character inside the group leaves an alphabet character at i: no break there.
        const std::size_t taken = takeLineBreak(src + i, n - i, run.breaks);
        if (taken == 0) {
            break;
        }
        i += taken;
        lineStart = i;
        const bool crLf = taken == 2;
        if (length >= W && length <= kLongestWholeLine && (crLf || src[i - 1] == '\n')) {
            const std::size_t lines = decodeWholeLines(block, src + i, n - i, out, length, crLf);
            i += lines * (length + taken);
            out += lines * (length / 4 * 3);
            run.breaks.crs += crLf ? lines : 0;
            run.breaks.lfs += lines;
            run.breaks.pairs += crLf ? lines : 0;
            lineStart = i;
        }
    }
    // The plain loop finishes the last characters, or finds the same stop.
    run.read = i;
    run.lineStart = lineStart;
    run.written = static_cast<std::size_t>(out - dst);
    decodeByGroups(src, n, dst, run);
    return run;
}

}  // namespace
}  // namespace kavrel::b64

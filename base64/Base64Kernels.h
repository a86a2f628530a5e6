// The inner loops of the Base64 engine: whole 72-character lines out, lines of groups of
// four characters in. One portable version is the reference; faster versions for
// particular CPUs sit beside it and are picked once at run time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LineBreaks.h"

namespace kavrel::b64 {

// Encodes `lines` whole lines: each takes 54 bytes and writes 72 characters and CR LF.
// Reads exactly lines * 54 bytes and writes exactly lines * 74.
using EncodeLinesFn = void (*)(const std::uint8_t *src, std::size_t lines, char *dst);

// How far one call of a DecodeLinesFn went.
struct DecodeRun {
    std::size_t read = 0;     // characters consumed, line breaks included
    std::size_t written = 0;  // bytes decoded: 3 for every 4 characters that are not breaks
    LineBreaks breaks;        // the line breaks among the characters read
    std::size_t lineStart =
        0;  // where the last line begins: just after the last break read, 0 without one
};

// Decodes from the start of a group of four for as long as the text is whole groups of
// alphabet characters with any CR and LF between groups, and stops before the first group
// that holds anything else ("=", a character outside the alphabet, a line break inside the
// group) or that the text does not fill. Every version stops at the same character with
// the same bytes; the caller takes over from there one character at a time.
// Reads nothing past src + n. Writes `written` bytes, and may scribble on up to
// kDecodeScratch bytes after them.
using DecodeLinesFn = DecodeRun (*)(const char *src, std::size_t n, std::uint8_t *dst);
inline constexpr std::size_t kDecodeScratch = 128;

struct Kernels {
    const char *name;
    EncodeLinesFn encodeLines;
    DecodeLinesFn decodeLines;
};

void encodeLinesPortable(const std::uint8_t *src, std::size_t lines, char *dst);
DecodeRun decodeLinesPortable(const char *src, std::size_t n, std::uint8_t *dst);

void encodeLinesAvx2(const std::uint8_t *src, std::size_t lines, char *dst);
DecodeRun decodeLinesAvx2(const char *src, std::size_t n, std::uint8_t *dst);

DecodeRun decodeLinesAvx512Vbmi(const char *src, std::size_t n, std::uint8_t *dst);

// The portable loops, always present.
const Kernels &portableKernels();

// The AVX2 loops, or nullptr when they were not built or the CPU lacks AVX2.
const Kernels *avx2Kernels();

// The AVX-512 loops (decoding with the byte permutes of AVX-512 VBMI; encoding is AVX2's,
// already as fast as memory), or nullptr when not built or the CPU lacks them.
const Kernels *avx512VbmiKernels();

// Every set this CPU runs, slowest first: portable, then AVX2, then AVX-512 VBMI.
struct KernelList {
    const Kernels *sets[3];
    std::size_t count;
    const Kernels *const *begin() const { return sets; }
    const Kernels *const *end() const { return sets + count; }
};
KernelList availableKernels();

// What the engine uses: the fastest set this CPU runs, unless the environment variable
// KAVREL_BASE64_KERNEL names a set ("portable", "avx2", "avx512vbmi"): then that one, or
// where the CPU lacks it the fastest slower one. Other values are ignored.
const Kernels &activeKernels();

}  // namespace kavrel::b64

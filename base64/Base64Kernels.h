// The inner loops of the Base64 engine: whole 72-character lines out, groups of
// four characters in. One portable version is the reference; faster versions for
// particular CPUs sit beside it and are picked once at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrel::b64 {

// Encodes `lines` whole lines: each takes 54 bytes and writes 72 characters and CR LF.
// Reads exactly lines * 54 bytes and writes exactly lines * 74.
using EncodeLinesFn = void (*)(const std::uint8_t *src, std::size_t lines, char *dst);

// Decodes n characters (n a multiple of 4) into n / 4 * 3 bytes. Characters outside the
// alphabet, "=" included, count as zero bits. Writes exactly n / 4 * 3 bytes.
using DecodeQuadsFn = void (*)(const char *src, std::size_t n, std::uint8_t *dst);

struct Kernels {
    const char *name;
    EncodeLinesFn encodeLines;
    DecodeQuadsFn decodeQuads;
};

void encodeLinesPortable(const std::uint8_t *src, std::size_t lines, char *dst);
void decodeQuadsPortable(const char *src, std::size_t n, std::uint8_t *dst);

void encodeLinesAvx2(const std::uint8_t *src, std::size_t lines, char *dst);
void decodeQuadsAvx2(const char *src, std::size_t n, std::uint8_t *dst);

// The portable loops, always present.
const Kernels &portableKernels();

// The AVX2 loops, or nullptr when they were not built or the CPU lacks AVX2.
const Kernels *avx2Kernels();

// What the engine uses: the fastest kernels this CPU runs, unless the environment
// variable KAVREL_BASE64_PORTABLE is set to a non-empty value other than "0".
const Kernels &activeKernels();

}  // namespace kavrel::b64

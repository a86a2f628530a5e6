// Byte-level Base64 of the program: the standard alphabet with "=" padding, written
// in lines of 72 characters that each end in CR LF. Plain C++ with no Qt, so it can be
// fuzzed, benchmarked and reused; clsBASE64 puts the program's text rules on top.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrel::b64 {

inline constexpr std::size_t kLineBytes = 54;  // input bytes of one full line
inline constexpr std::size_t kLineChars = 72;  // Base64 characters of one full line
inline constexpr std::size_t kLineTotal = 74;  // with CR LF

// Characters `encode` writes for n bytes: the Base64 length L = 4 * ceil(n / 3) plus one
// CR LF for every full 72 characters (so a text whose last line is full ends in CR LF).
constexpr std::size_t encodedLength(std::size_t n) {
    const std::size_t base = (n + 2) / 3 * 4;
    return base + 2 * (base / kLineChars);
}

// Encodes n bytes into exactly encodedLength(n) characters at dst.
void encode(const std::uint8_t *src, std::size_t n, char *dst);

}  // namespace kavrel::b64

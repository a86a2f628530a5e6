// Constant lookup tables of the portable Base64 loops, computed at compile time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavrel::b64::tables {

inline constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet value of every byte; bytes outside the alphabet, "=" included, are 0.
inline constexpr std::array<std::uint8_t, 256> kSextet = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::uint8_t i = 0; i < 64; ++i) {
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return t;
}();

// Two characters for every 12-bit value, laid out so that storing the 16-bit entry
// puts the first character at the lower address on this machine.
inline constexpr std::array<std::uint16_t, 4096> kPairs = [] {
    std::array<std::uint16_t, 4096> t{};
    for (unsigned i = 0; i < 4096; ++i) {
        const auto first =
            static_cast<std::uint16_t>(static_cast<unsigned char>(kAlphabet[i >> 6]));
        const auto second =
            static_cast<std::uint16_t>(static_cast<unsigned char>(kAlphabet[i & 63]));
        t[i] = std::endian::native == std::endian::little
                   ? static_cast<std::uint16_t>(first | (second << 8))
                   : static_cast<std::uint16_t>((first << 8) | second);
    }
    return t;
}();

// The URL-safe alphabet (RFC 4648 section 5): the same, with "-" and "_" in place of "+"
// and "/".
inline constexpr std::array<char, 64> kUrlAlphabet = [] {
    std::array<char, 64> a{};
    for (std::size_t i = 0; i < 64; ++i) {
        a[i] = kAlphabet[i];
    }
    a[62] = '-';
    a[63] = '_';
    return a;
}();
// Where the two alphabets differ.
inline constexpr std::array<std::size_t, 2> kUrlDifferences{62, 63};

// The character of the other alphabet where the two differ ("+" for "-", "-" for "+",
// and so on), the character itself elsewhere.
constexpr std::uint32_t urlCounterpart(std::uint32_t c) {
    for (const std::size_t i : kUrlDifferences) {
        const auto standard = static_cast<unsigned char>(kAlphabet[i]);
        const auto url = static_cast<unsigned char>(kUrlAlphabet[i]);
        if (c == standard || c == url) {
            return c == standard ? url : standard;
        }
    }
    return c;
}

// Whether a byte is one of the 64 characters of an alphabet.
constexpr std::array<bool, 256> membership(std::string_view alphabet) {
    std::array<bool, 256> t{};
    for (const char c : alphabet) {
        t[static_cast<unsigned char>(c)] = true;
    }
    return t;
}
inline constexpr std::array<bool, 256> kInAlphabet = membership(std::string_view(kAlphabet, 64));
inline constexpr std::array<bool, 256> kInUrlAlphabet =
    membership(std::string_view(kUrlAlphabet.data(), kUrlAlphabet.size()));

// Set in a decode table entry for a byte outside the alphabet, in the fourth byte of the
// word, which no decoded byte uses.
inline constexpr std::uint32_t kNotAlphabet =
    std::endian::native == std::endian::little ? 0x80000000u : 0x80u;

// Pre-shifted decode tables: OR-ing the entries of the four characters of a group gives
// the three decoded bytes in memory order in the low bytes of a 32-bit word, and
// kNotAlphabet when one of the characters is outside the alphabet (it adds zero bits).
template <int Position>
constexpr std::array<std::uint32_t, 256> makeDecodeTable() {
    std::array<std::uint32_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        const std::uint32_t s = kSextet[c];
        // The group's 24 bits, most significant first, as three bytes b0 b1 b2.
        const std::uint32_t v = s << (18 - 6 * Position);
        const std::uint32_t b0 = (v >> 16) & 0xFF;
        const std::uint32_t b1 = (v >> 8) & 0xFF;
        const std::uint32_t b2 = v & 0xFF;
        t[c] = std::endian::native == std::endian::little ? (b0 | (b1 << 8) | (b2 << 16))
                                                          : ((b0 << 24) | (b1 << 16) | (b2 << 8));
        t[c] |= kInAlphabet[c] ? 0 : kNotAlphabet;
    }
    return t;
}

inline constexpr auto kDecode0 = makeDecodeTable<0>();
inline constexpr auto kDecode1 = makeDecodeTable<1>();
inline constexpr auto kDecode2 = makeDecodeTable<2>();
inline constexpr auto kDecode3 = makeDecodeTable<3>();

}  // namespace kavrel::b64::tables

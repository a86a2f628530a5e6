/*
 * Plain Qt and standard-library helpers for the reference; `referenceDecode` reads every character
 * through `sextet` and never checks the alphabet itself.
 */
#include "Reference.h"

#include <random>

namespace kavrel::test {

QByteArray referenceEncode(const QByteArray &bytes) {
    const QByteArray plain = bytes.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < plain.size(); i += 72) {
        const QByteArray line = plain.mid(i, 72);
        lines += line;
        // Only a full 72-character line gets CR LF. 100 bytes make 136 characters, written as 72,
        // CR LF, then 64 with no line end; 54 bytes make exactly 72 and end in CR LF.
        if (line.size() == 72) {
            lines += "\r\n";
        }
    }
    return lines;
}

QByteArray randomBytes(qsizetype n, std::uint32_t seed) {
    // Seeding the engine afresh on each call makes the same seed and length give the same bytes
    // every time.
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out) {
        c = static_cast<char>(byte(engine));
    }
    return out;
}

unsigned sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0' + 52);
    }
    if (c == '+') {
        return 62;
    }
    return c == '/' ? 63 : 0;
}

WholeDecode referenceDecode(const QByteArray &text) {
    QByteArray chars = text;
    chars.replace('\r', QByteArray()).replace('\n', QByteArray());
    // The length is checked after CR and LF are gone, so line breaks never count toward the
    // multiple of four. Empty text is refused as well.
    if (chars.isEmpty() || chars.size() % 4 != 0) {
        return {false, {}};
    }
    QByteArray bytes;
    for (qsizetype at = 0; at < chars.size(); at += 4) {
        // Four sextets form 24 bits that split into three bytes: values 16, 16, 0, 0 give
        // `0x410000`, which is the bytes `0x41 0x00 0x00`.
        const unsigned group = sextet(chars[at]) << 18 | sextet(chars[at + 1]) << 12 |
                               sextet(chars[at + 2]) << 6 | sextet(chars[at + 3]);
        bytes += static_cast<char>(group >> 16);
        bytes += static_cast<char>(group >> 8 & 0xFF);
        bytes += static_cast<char>(group & 0xFF);
    }
    // Pads decode as zero bits, so bytes are chopped afterwards: the group above written with "=="
    // keeps only `0x41`.
    bytes.chop(chars.contains("==") ? 2 : chars.contains('=') ? 1 : 0);
    return {true, bytes};
}

}  // namespace kavrel::test

// An independent Base64 reference for the tests and the fuzz targets: Qt's encoder cut
// into the program's 72-character CR LF lines, a decoder written from the rules alone,
// sharing no code with the engine, and deterministic random bytes.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace kavrel::test {

QByteArray referenceEncode(const QByteArray &bytes);

QByteArray randomBytes(qsizetype n, std::uint32_t seed);

// The value of one alphabet character; zero bits for anything else, "=" included.
unsigned sextet(char c);

struct WholeDecode {
    bool decoded;  // without CR and LF: not empty and a multiple of four long
    QByteArray bytes;
    bool operator==(const WholeDecode &) const = default;
};

// Decodes the whole text at once as the rules read: CR and LF dropped, the length a
// multiple of four, every character outside the alphabet zero bits, and the pad count
// from "==" or "=" anywhere.
WholeDecode referenceDecode(const QByteArray &text);

}  // namespace kavrel::test

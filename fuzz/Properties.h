// The properties the fuzz targets check, written once: the small targets give them short
// inputs in small pieces and blocks, fuzz_large gives them inputs stretched past the text
// conversion's 64 Ki pieces and the file conversion's 1 MiB blocks.
#pragma once

#include <QByteArray>
#include <cstddef>

namespace kavrel::fuzz {

// Arbitrary bytes into the decoding side: Decode and IsBase64 on the text, every kernel
// against the portable one, the decoding stream in pieces of `piece`, its notes against
// one character at a time, and the file decoder in blocks of `block`.
void checkDecoding(const QByteArray &bytes, std::size_t piece, std::size_t block);

// Arbitrary bytes through encoding and back, in memory and, when asked, through files in
// blocks of `block`: the encoding is the reference's and decoding it gives the bytes back.
void checkRoundTrip(const QByteArray &bytes, std::size_t block, bool throughFiles);

}  // namespace kavrel::fuzz

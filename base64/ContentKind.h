// What a run of bytes is, from its first bytes (the magic numbers files begin with) or from
// a media type a text named: a picture, a document, an archive, or text. It gives the
// viewer a name's extension to propose and an encoded result its data: URI. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrel::b64 {

struct ContentKind {
    std::string mediaType;  // "image/png"; empty when nothing is recognised
    std::string extension;  // "png", without the dot; empty when none is known
};

// Recognises PNG, JPEG, GIF, WebP, BMP, ICO, TIFF, PDF, ZIP, gzip, 7z, XZ, bzip2, WASM,
// MP3 (ID3), Ogg, FLAC and WAV by their first bytes, and text (UTF-8, or UTF-16 with its
// byte order mark) when nothing else matches: no control characters but tabs and line
// breaks in the first 64 KiB. Empty bytes are nothing.
ContentKind sniffContent(const unsigned char *data, std::size_t n);

// The extension for a media type ("image/svg+xml" gives "svg"); empty when none is known.
// Parameters (";charset=...") and case are ignored.
std::string extensionOfMediaType(std::string_view mediaType);

}  // namespace kavrel::b64

#include "ContentKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "TextBytes.h"

namespace kavrel::b64 {
namespace {

// What a signature of two or three letters needs besides, so that text which merely
// begins with those letters ("BMW", "ID3 tags") is not taken for the file.
using Confirm = bool (*)(const unsigned char *data, std::size_t n);

struct Magic {
    std::size_t at;
    std::string_view bytes;
    const char *mediaType;
    const char *extension;
    Confirm confirm = nullptr;
};

using namespace std::string_view_literals;

std::uint32_t littleEndian32(const unsigned char *data) {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// A bitmap's second header begins with its own size, one of the few its versions have.
bool bitmapHeader(const unsigned char *data, std::size_t n) {
    if (n < 18) {
        return false;
    }
    const std::uint32_t size = littleEndian32(data + 14);
    return size == 12 || size == 16 || size == 40 || size == 52 || size == 56 || size == 64 ||
           size == 108 || size == 124;
}

// An ID3v2 tag: major version 2, 3 or 4, and a size whose four bytes keep their top bit
// clear.
bool id3Header(const unsigned char *data, std::size_t n) {
    return n >= 10 && data[3] >= 2 && data[3] <= 4 && data[4] != 0xff &&
           std::all_of(data + 6, data + 10, [](unsigned char c) { return c < 0x80; });
}

// bzip2: the block size "1" to "9", then the magic of a block or of the stream's end.
bool bzip2Header(const unsigned char *data, std::size_t n) {
    constexpr std::string_view kBlock = "\x31\x41\x59\x26\x53\x59"sv;
    constexpr std::string_view kEnd = "\x17\x72\x45\x38\x50\x90"sv;
    if (n < 10 || data[3] < '1' || data[3] > '9') {
        return false;
    }
    const auto same = [data](std::string_view magic) {
        return std::equal(magic.begin(), magic.end(), data + 4, [](char a, unsigned char b) {
            return static_cast<unsigned char>(a) == b;
        });
    };
    return same(kBlock) || same(kEnd);
}

// Each with where its signature stands; the first that matches wins.
constexpr std::array kMagics{
    Magic{0, "\x89PNG\r\n\x1a\n"sv, "image/png", "png"},
    Magic{0, "\xff\xd8\xff"sv, "image/jpeg", "jpg"},
    Magic{0, "GIF87a"sv, "image/gif", "gif"},
    Magic{0, "GIF89a"sv, "image/gif", "gif"},
    Magic{8, "WEBP"sv, "image/webp", "webp"},  // after "RIFF" and a length
    Magic{8, "WAVE"sv, "audio/wav", "wav"},
    Magic{0, "BM"sv, "image/bmp", "bmp", bitmapHeader},
    Magic{0, "\0\0\1\0"sv, "image/vnd.microsoft.icon", "ico"},
    Magic{0, "II*\0"sv, "image/tiff", "tif"},
    Magic{0, "MM\0*"sv, "image/tiff", "tif"},
    Magic{0, "%PDF-"sv, "application/pdf", "pdf"},
    Magic{0, "PK\3\4"sv, "application/zip", "zip"},
    Magic{0, "PK\5\6"sv, "application/zip", "zip"},
    Magic{0, "\x1f\x8b\x08"sv, "application/gzip", "gz"},  // deflate, the one method
    Magic{0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed", "7z"},
    Magic{0,
          "\xfd"
          "7zXZ\0"sv,
          "application/x-xz", "xz"},
    Magic{0, "BZh"sv, "application/x-bzip2", "bz2", bzip2Header},
    Magic{0, "\0asm"sv, "application/wasm", "wasm"},
    Magic{0, "ID3"sv, "audio/mpeg", "mp3", id3Header},
    Magic{0, "OggS\0"sv, "audio/ogg", "ogg"},  // with its version, 0
    Magic{0, "fLaC"sv, "audio/flac", "flac"},
};

struct Known {
    std::string_view mediaType;
    const char *extension;
};

// Media types a data: URI may name beyond those above, and their usual extensions; with
// the other names programs give some of those above (browsers on Windows name a ZIP
// "application/x-zip-compressed").
constexpr std::array kMediaTypes{
    Known{"image/jpg", "jpg"},
    Known{"application/x-zip-compressed", "zip"},
    Known{"application/x-gzip", "gz"},
    Known{"audio/x-wav", "wav"},
    Known{"audio/wave", "wav"},
    Known{"image/x-ms-bmp", "bmp"},
    Known{"image/svg+xml", "svg"},
    Known{"image/avif", "avif"},
    Known{"image/x-icon", "ico"},
    Known{"text/plain", "txt"},
    Known{"text/html", "html"},
    Known{"text/css", "css"},
    Known{"text/csv", "csv"},
    Known{"text/javascript", "js"},
    Known{"application/javascript", "js"},
    Known{"application/json", "json"},
    Known{"application/xml", "xml"},
    Known{"text/xml", "xml"},
    Known{"application/octet-stream", "bin"},
    Known{"font/woff2", "woff2"},
    Known{"font/woff", "woff"},
    Known{"font/ttf", "ttf"},
    Known{"font/otf", "otf"},
    Known{"audio/mp3", "mp3"},
    Known{"video/mp4", "mp4"},
    Known{"video/webm", "webm"},
};

bool matches(const unsigned char *data, std::size_t n, const Magic &magic) {
    if (n < magic.at + magic.bytes.size()) {
        return false;
    }
    if (magic.at == 8 && !std::equal(data, data + 4, "RIFF")) {
        return false;
    }
    return std::equal(magic.bytes.begin(), magic.bytes.end(), data + magic.at,
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; }) &&
           (magic.confirm == nullptr || magic.confirm(data, n));
}

// Text as far as its first 64 KiB tell: UTF-8 (ASCII included) without controls other
// than tabs, line breaks and form feeds; a sequence cut at the end of the sample counts.
bool looksLikeText(const unsigned char *data, std::size_t n) {
    const std::size_t sample = std::min<std::size_t>(n, 64 * 1024);
    for (std::size_t i = 0; i < sample; ++i) {
        const unsigned char c = data[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f) {
            return false;
        }
    }
    // Well-formed UTF-8, allowing the sample to end inside a character.
    for (std::size_t cut = 0; cut < 4 && cut <= sample; ++cut) {
        const auto *text = reinterpret_cast<const char *>(data);
        const std::size_t length = sample - cut;
        if (isUtf8BeyondAscii(text, length) ||
            std::all_of(data, data + length, [](unsigned char c) { return c < 0x80; })) {
            return true;
        }
        if (sample == n) {
            break;  // the whole text: nothing was cut
        }
    }
    return false;
}

}  // namespace

ContentKind sniffContent(const unsigned char *data, std::size_t n) {
    if (n == 0) {
        return {};
    }
    for (const Magic &magic : kMagics) {
        if (matches(data, n, magic)) {
            return {magic.mediaType, magic.extension};
        }
    }
    const bool utf16Mark =
        n >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));
    if (utf16Mark || looksLikeText(data, n)) {
        return {"text/plain", "txt"};
    }
    return {};
}

std::string extensionOfMediaType(std::string_view mediaType) {
    std::string bare(mediaType.substr(0, mediaType.find(';')));
    while (!bare.empty() && std::isspace(static_cast<unsigned char>(bare.back()))) {
        bare.pop_back();
    }
    const auto text =
        std::find_if(bare.begin(), bare.end(), [](unsigned char c) { return !std::isspace(c); });
    bare.erase(bare.begin(), text);
    std::transform(bare.begin(), bare.end(), bare.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Magic &magic : kMagics) {
        if (bare == magic.mediaType) {
            return magic.extension;
        }
    }
    for (const Known &known : kMediaTypes) {
        if (bare == known.mediaType) {
            return known.extension;
        }
    }
    return {};
}

}  // namespace kavrel::b64

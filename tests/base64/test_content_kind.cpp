// What a run of bytes is by its first bytes, and the extension a media type gives: the
// viewer's proposed file names and an encoded result's data: URI stand on these.
#include <gtest/gtest.h>

#include <string>

#include "ContentKind.h"

using kavrel::b64::extensionOfMediaType;
using kavrel::b64::sniffContent;

namespace {

using namespace std::string_literals;

// One row of a sniffing table. An empty media type and extension mean the bytes were recognised as
// nothing.
struct SniffCase {
    const char *name;
    std::string bytes;
    const char *mediaType;
    const char *extension;
};

// Passes the string's own size, not a C-string length, so the embedded zero bytes in the rows are
// counted. The chars are handed on as unsigned bytes.
kavrel::b64::ContentKind sniff(const std::string &bytes) {
    return sniffContent(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// A bitmap's two headers: the file's and, at 14, the picture's, which begins with its size.
std::string bitmap() {
    // The "s" suffix keeps the embedded zero bytes. Without it, turning the literal into
    // std::string would stop at the first "\0" after the size byte.
    return "BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"s;
}

// Each row pairs a file signature with its expected media type and extension. The three RIFF rows
// share their first eight bytes, so the four bytes at offset 8 decide between WebP, WAV and
// nothing.
TEST(ContentKind, RecognisesFilesByTheirFirstBytes) {
    const SniffCase cases[] = {
        {"PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "image/png", "png"},
        {"JPEG", "\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg", "jpg"},
        {"GIF", "GIF89a\x01\0\x01\0"s, "image/gif", "gif"},
        {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp", "webp"},
        {"WAV", "RIFF\x24\0\0\0WAVEfmt "s, "audio/wav", "wav"},
        {"RIFF of another kind", "RIFF\x24\0\0\0AVI LIST"s, "", ""},
        {"BMP", bitmap(), "image/bmp", "bmp"},
        {"PDF", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"s, "application/pdf", "pdf"},
        {"ZIP", "PK\x03\x04\x14\0\0\0\x08\0"s, "application/zip", "zip"},
        {"empty ZIP", "PK\x05\x06\0\0\0\0"s, "application/zip", "zip"},
        {"gzip", "\x1f\x8b\x08\0\0\0\0\0\0\x03"s, "application/gzip", "gz"},
        {"7z", "7z\xbc\xaf\x27\x1c\0\x04"s, "application/x-7z-compressed", "7z"},
        {"XZ",
         "\xfd"
         "7zXZ\0\0\x04"s,
         "application/x-xz", "xz"},
        {"bzip2", "BZh91AY&SY\x12\x34"s, "application/x-bzip2", "bz2"},
        {"MP3 with its tag", "ID3\x04\0\0\0\0\x01\x7f"s, "audio/mpeg", "mp3"},
        {"Ogg", "OggS\0\x02\0\0"s, "audio/ogg", "ogg"},
        {"FLAC", "fLaC\0\0\0\x22"s, "audio/flac", "flac"},
        {"WebAssembly", "\0asm\x01\0\0\0"s, "application/wasm", "wasm"},
        {"icon", "\0\0\x01\0\x01\0\x10\x10"s, "image/vnd.microsoft.icon", "ico"},
        {"TIFF", "II*\0\x08\0\0\0"s, "image/tiff", "tif"},
    };
    // Both fields are checked on every row, and the row's name goes into any failure message so
    // the failing row can be found.
    for (const SniffCase &c : cases) {
        const auto kind = sniff(c.bytes);
        EXPECT_EQ(kind.mediaType, c.mediaType) << c.name;
        EXPECT_EQ(kind.extension, c.extension) << c.name;
    }
}

// Text is text, even where it begins with the letters of a short signature; binary with
// a control character in its first 64 KiB is nothing.
TEST(ContentKind, TellsTextFromBinary) {
    // 65535 bytes, one short of the 64 KiB sample. An appended "\xc3\xa9" then has its lead byte
    // at offset 65535, inside the sample, and its continuation at 65536, outside. Likewise "a\x01"
    // puts the control byte at 65536, past the sample, so the text is still called text.
    const std::string ascii(64 * 1024 - 1, 'a');
    const SniffCase cases[] = {
        {"ASCII", "plain words\r\nand a tab\t", "text/plain", "txt"},
        {"UTF-8", "gr\xc3\xbc\xc3\x9f dich, \xe2\x82\xac 5", "text/plain", "txt"},
        {"UTF-8 cut at the end of the sample", ascii + "\xc3\xa9 and more"s, "text/plain", "txt"},
        {"UTF-8 cut at the end of the bytes", "caf\xc3"s, "", ""},
        {"Latin-1", "caf\xe9 au lait"s, "", ""},
        {"UTF-16 with its byte order mark", "\xff\xfeh\0i\0"s, "text/plain", "txt"},
        {"a letter about a car", "BMW and BMX bikes, both of them\n", "text/plain", "txt"},
        {"notes on tags", "ID3 tags name the song\n", "text/plain", "txt"},
        {"notes on an archive", "BZh is how bzip2 begins\n", "text/plain", "txt"},
        {"a zero byte", "text\0with a zero"s, "", ""},
        {"an escape", "colour \x1b[1m", "", ""},
        {"a control beyond the sample", ascii + "a\x01"s, "text/plain", "txt"},
        {"nothing", "", "", ""},
    };
    // A signature's letters at the start, such as "BMW" or "ID3 tags", must still give text/plain
    // here.
    for (const SniffCase &c : cases) {
        const auto kind = sniff(c.bytes);
        EXPECT_EQ(kind.mediaType, c.mediaType) << c.name;
        EXPECT_EQ(kind.extension, c.extension) << c.name;
    }
}

// The rows show that case, spaces around the type and parameters after ";" are ignored, and that
// aliases such as image/jpg map to the usual extension. application/octet-stream gives "bin",
// while an unknown or empty type gives "".
TEST(ContentKind, GivesTheExtensionOfAMediaType) {
    const std::pair<const char *, const char *> cases[] = {
        {"image/png", "png"},
        {"image/jpeg", "jpg"},
        {"application/pdf", "pdf"},
        {"image/svg+xml", "svg"},
        {"application/json", "json"},
        {"text/plain;charset=utf-8", "txt"},
        {"TEXT/HTML ; charset=UTF-8", "html"},
        {" image/gif", "gif"},
        {"image/jpg", "jpg"},
        {"application/x-zip-compressed", "zip"},
        {"application/octet-stream", "bin"},
        {"application/x-unheard-of", ""},
        {"", ""},
    };
    for (const auto &[type, extension] : cases) {
        // The type is quoted in the message so a leading space in a row shows up.
        EXPECT_EQ(extensionOfMediaType(type), extension) << '"' << type << '"';
    }
}

}  // namespace

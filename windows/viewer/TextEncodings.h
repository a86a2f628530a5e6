// The encodings the viewer reads decoded bytes in: UTF-8, UTF-16 in either byte order and
// the system code page; which UTF-16 bytes are, when they are; and whether a reading is
// text. Base64 of UTF-16 text (PowerShell's -EncodedCommand) is common, and read as 8-bit
// text it shows a zero byte after every letter.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace kavrel {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, System };

// "UTF-8", "UTF-16LE", "UTF-16BE", "the system code page".
QString encodingName(TextEncoding encoding);

// The UTF-16 the bytes are in: by a byte order mark followed by text, or by the zero
// bytes of mostly-ASCII text (every second byte, the high byte of its characters), with
// no control characters but tabs, line breaks and form feeds among the first 32,768
// characters. Nothing for anything else: binary with zeros in it has controls or zero
// characters, and an odd number of bytes is no UTF-16.
std::optional<TextEncoding> utf16Order(const QByteArray &bytes);

// The bytes read in that encoding. A UTF-16 byte order mark of the same order is left out,
// and a last odd byte reads as the replacement character. Costs a copy of the bytes and
// no more, for hundreds of megabytes too.
QString readBytes(const QByteArray &bytes, TextEncoding encoding);

// True when the text has no control characters but tab, line breaks and form feed, no
// half of a surrogate pair, and nothing a decoder replaced.
bool isReadableText(QStringView text);

}  // namespace kavrel

// The other forms an encoded result can be copied in from the viewer: on one line, in the
// URL-safe alphabet without padding, and as a data: URI with the media type of what it
// encodes. Each is one pass over the text, for hundreds of megabytes too.
#pragma once

#include <QString>

namespace kavrel {

// The Base64 text without its line breaks (and any other blanks).
QString oneLine(const QString &base64);

// On one line, with "-" and "_" for "+" and "/", and without the "=" at its end.
QString urlSafeUnpadded(const QString &base64);

// The media type of the bytes the text stands for, from the first of them: the type their
// magic number names ("image/png", "application/pdf", ...), text as
// "text/plain;charset=utf-8" (or UTF-16, with its byte order), anything else as
// "application/octet-stream".
QString encodedMediaType(const QString &base64);

// "data:<media type>;base64,<the text on one line>".
QString dataUri(const QString &base64);

}  // namespace kavrel

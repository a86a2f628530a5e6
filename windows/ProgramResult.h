// The kept result of the last successful Url or Text conversion: one text for the whole
// program, filled by the Encode and Decode windows and shown by the result viewer, and
// for a decoded result the bytes it was decoded to, which the viewer can show as bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace kavrel {

extern QString stResult;
// The bytes behind stResult when it was decoded; empty otherwise.
extern QByteArray stResultBytes;
// The media type the decoded text named for its bytes (a data: URI's "image/png"); empty
// when it named none.
extern QString stResultMediaType;

// Keeps a new result, with its bytes and their media type when it has them.
void keepResult(QString text, QByteArray bytes = {}, QString mediaType = {});
// Forgets the kept result and its bytes.
void clearResult();

}  // namespace kavrel

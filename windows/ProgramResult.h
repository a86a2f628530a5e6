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

// Keeps a new result, with its bytes when it has them.
void keepResult(QString text, QByteArray bytes = {});
// Forgets the kept result and its bytes.
void clearResult();

}  // namespace kavrel

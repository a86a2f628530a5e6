// The encoding the system uses for 8-bit text, as Qt's "System" converter reads it, named
// so that the text conversions can use Qt's direct converter where there is one.
#pragma once

#include <QStringConverter>

namespace kavrel::b64 {

QStringConverter::Encoding systemCodePage();

}  // namespace kavrel::b64

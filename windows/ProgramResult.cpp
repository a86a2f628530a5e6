/*
 * Holds the program-wide result in three globals; keepResult moves its arguments in, and
 * clearResult empties all three together.
 */
#include "ProgramResult.h"

#include <utility>

namespace kavrel {

QString stResult;
QByteArray stResultBytes;
QString stResultMediaType;

void keepResult(QString text, QByteArray bytes, QString mediaType) {
    stResult = std::move(text);
    stResultBytes = std::move(bytes);
    stResultMediaType = std::move(mediaType);
}

void clearResult() {
    stResult.clear();
    stResultBytes.clear();
    stResultMediaType.clear();
}

}  // namespace kavrel

#include "ProgramResult.h"

#include <utility>

namespace kavrel {

QString stResult;
QByteArray stResultBytes;

void keepResult(QString text, QByteArray bytes) {
    stResult = std::move(text);
    stResultBytes = std::move(bytes);
}

void clearResult() {
    stResult.clear();
    stResultBytes.clear();
}

}  // namespace kavrel

/*
 * Picks one piece end per call, searching for an LF back from a limit, then forward.
 */
#include "TextPieces.h"

#include <algorithm>

namespace kavrel {

qsizetype nextPieceEnd(const QString &text, qsizetype from, qsizetype maxLength) {
    // Example: "ab\ncd" from 0 with maxLength 4 gives limit 4 and the last LF at 2, so the piece
    // ends at 3.
    const qsizetype limit = std::min(text.size(), from + std::max<qsizetype>(maxLength, 1));
    if (limit == text.size()) {
        return limit;
    }
    const qsizetype lastBreak = text.lastIndexOf(u'\n', limit - 1);
    if (lastBreak >= from) {
        return lastBreak + 1;
    }
    const qsizetype nextBreak = text.indexOf(u'\n', limit);
    return nextBreak < 0 ? text.size() : nextBreak + 1;
}

}  // namespace kavrel

#include "TextPieces.h"

#include <algorithm>

namespace kavrel {

qsizetype nextPieceEnd(const QString &text, qsizetype from, qsizetype maxLength) {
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

namespace {

// A cut before `at` would part a surrogate pair: one character earlier then.
qsizetype keepPairs(const QString &text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() ? at - 1 : at;
}

}  // namespace

BrokenLines breakLongLines(const QString &text, qsizetype longestLine) {
    longestLine = std::max<qsizetype>(longestLine, 2);
    BrokenLines broken;
    qsizetype crLfs = 0;  // CR LF pairs so far, one position each in a box
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        if (lineEnd < 0) {
            lineEnd = text.size();
        }
        qsizetype contentEnd = lineEnd;
        if (lineEnd < text.size() && lineEnd > lineStart && text[lineEnd - 1] == u'\r') {
            --contentEnd;
        }
        qsizetype at = lineStart;
        while (contentEnd - at > longestLine) {
            const qsizetype cut = keepPairs(text, at + longestLine);
            broken.text += QStringView(text).mid(at, cut - at);
            // Its place in the box: the characters before it, less one per CR LF, plus
            // the LFs added before it.
            broken.added.push_back(cut - crLfs + static_cast<qsizetype>(broken.added.size()));
            broken.text += u'\n';
            at = cut;
        }
        broken.text += QStringView(text).mid(at, next - at);
        if (contentEnd < lineEnd) {
            ++crLfs;
        }
        lineStart = next;
    }
    return broken;
}

qsizetype resultOffset(const QString &text, qsizetype position,
                       const std::vector<qsizetype> &added) {
    const auto before = std::lower_bound(added.begin(), added.end(), position) - added.begin();
    return textOffset(text, position - before, BoxLines::Many);
}

}  // namespace kavrel

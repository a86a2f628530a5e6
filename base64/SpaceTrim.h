// Trimming that removes spaces only: tabs, no-break spaces and line breaks stay.
#pragma once

#include <QString>

namespace kavrel::b64 {

inline QString trimSpaces(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.mid(first, last - first);
}

}  // namespace kavrel::b64

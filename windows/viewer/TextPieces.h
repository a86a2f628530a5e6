// Cutting a long text into what a text box can show quickly. A box lays a line out whole
// each time it paints it, so no line it holds may be very long; and a long text goes in
// piece by piece, without the cuts showing: a piece ends after a line break (so never
// between CR and LF or inside a surrogate pair).
#pragma once

#include <QString>
#include <vector>

#include "boxes/TextPreview.h"

namespace kavrel {

// Where the piece that starts at `from` ends (exclusive): after the last LF within
// `maxLength` characters, or after the first LF beyond them when there is none within,
// or at the end of the text.
qsizetype nextPieceEnd(const QString &text, qsizetype from, qsizetype maxLength);

// A text for a read-only box with every line longer than `longestLine` broken into lines
// of that length by added LFs. `added` holds where the added LFs stand as a text box
// counts positions: CR LF is one position there.
struct BrokenLines {
    QString text;
    std::vector<qsizetype> added;
};
BrokenLines breakLongLines(const QString &text, qsizetype longestLine = kLongestBoxLine);

// Where in `text` a position of the box that shows it broken (breakLongLines) falls: the
// LFs it added take a position of their own there, and each line break of the text one.
qsizetype resultOffset(const QString &text, qsizetype position,
                       const std::vector<qsizetype> &added);

}  // namespace kavrel

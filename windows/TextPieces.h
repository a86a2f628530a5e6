// Cutting a long text into pieces that a text box can take one after another without
// the cuts showing: a piece ends after a line break (so never between CR and LF or inside
// a surrogate pair), and a line longer than a piece comes whole, since a box lays a line
// out anew each time text joins it.
#pragma once

#include <QString>

namespace kavrel {

// Where the piece that starts at `from` ends (exclusive): after the last LF within
// `maxLength` characters, or after the first LF beyond them when there is none within,
// or at the end of the text.
qsizetype nextPieceEnd(const QString &text, qsizetype from, qsizetype maxLength);

}  // namespace kavrel

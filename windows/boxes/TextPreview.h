// What a source box shows of a text too long to edit in it. A box lays each line out
// whole at every paint, and keeps several times a text's size besides, so a long text
// stays with the window and the box shows a read-only preview of it: its start, a line
// that says how much is left out, and its end.
#pragma once

#include <QString>

namespace kavrel {

// The longest line a box is given: longer ones cost noticeable time at every paint. The
// source boxes edit no longer line in place; the viewer breaks longer ones.
inline constexpr qsizetype kLongestBoxLine = 16 * 1024;
// The longest text a box edits in place.
inline constexpr qsizetype kLongestEditableText = 1024 * 1024;
// About how much of its start and of its end a preview shows.
inline constexpr qsizetype kPreviewPart = 8 * 1024;

// How a box counts positions in a text: a multi-line box counts a line break (LF, CR LF
// or a lone CR) as one position, a one-line box every character.
enum class BoxLines { One, Many };

// True when a box can hold the text for editing: no line and not the whole too long. A
// one-line box lays its whole text out as one line, line breaks and all.
bool fitsBox(QStringView text, BoxLines lines = BoxLines::Many);

// The box position after the text, as the box counts it.
qsizetype boxLength(QStringView text, BoxLines lines);
// The offset in the text of a box position (the end for a position beyond it).
qsizetype textOffset(QStringView text, qsizetype position, BoxLines lines);

struct TextPreview {
    QString shown;            // what the box shows
    qsizetype headEnd = 0;    // the text before this is shown first, as it is
    qsizetype tailStart = 0;  // the text from this on is shown last, as it is
    qsizetype noteStart = 0;  // where, in box positions, the line about the rest starts
    qsizetype noteEnd = 0;    // and where the end's first position is
};

TextPreview makePreview(const QString &text, BoxLines lines);

// The offset in the whole text of a box position in its preview. A position inside the
// note stands for the left-out part: its start when it opens a selection, its end when
// it closes one.
qsizetype previewOffset(const TextPreview &preview, const QString &text, qsizetype position,
                        bool closesSelection, BoxLines lines);

// Says that the box shows a preview, for its tooltip and accessible description.
QString previewNote(qsizetype length);

}  // namespace kavrel

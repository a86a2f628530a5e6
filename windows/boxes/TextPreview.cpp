/*
 * Measures a text the way a source box counts positions, decides whether the box can hold it for
 * editing, and builds the read-only preview of a longer text: its head, a note on how many
 * characters are left out, and its tail. makePreview records where the head, the note and the tail
 * fall. previewOffset uses those fields to map a box position back into the whole text. A preview
 * must therefore be used with the same text and BoxLines it was made from.
 */
#include "TextPreview.h"

#include <QLocale>
#include <algorithm>

namespace kavrel {
namespace {

bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Moves a cut so that it parts neither a surrogate pair nor a CR LF.
qsizetype keepTogether(QStringView text, qsizetype at) {
    // Stepping back one keeps a low surrogate or an LF with the character before it; for a CR at 4
    // and an LF at 5, a cut at 5 becomes 4.
    if (at > 0 && at < text.size() &&
        ((text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) ||
         (text[at - 1] == u'\r' && text[at] == u'\n'))) {
        return at - 1;
    }
    return at;
}

}  // namespace

bool fitsBox(QStringView text, BoxLines lines) {
    if (text.size() > kLongestEditableText) {
        return false;
    }
    if (lines == BoxLines::One) {
        return text.size() <= kLongestBoxLine;
    }
    qsizetype lineStart = 0;
    // A line fails on its first character past kLongestBoxLine: with lineStart 0 that is at i ==
    // kLongestBoxLine, so a line of exactly that length still fits.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBreak(text[i])) {
            lineStart = i + 1;
        } else if (i - lineStart >= kLongestBoxLine) {
            return false;
        }
    }
    return true;
}

qsizetype boxLength(QStringView text, BoxLines lines) {
    if (lines == BoxLines::One) {
        return text.size();
    }
    qsizetype length = text.size();
    // Each CR LF counts as one box position, so "a\r\nb" is 4 characters but 3 positions.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r') {
            --length;
        }
    }
    return length;
}

qsizetype textOffset(QStringView text, qsizetype position, BoxLines lines) {
    if (lines == BoxLines::One) {
        return std::clamp<qsizetype>(position, 0, text.size());
    }
    qsizetype offset = 0;
    // Each box position takes two characters for a CR LF and one otherwise; the walk stops at the
    // text's end, so a position beyond it gives text.size().
    for (qsizetype at = 0; at < position && offset < text.size(); ++at) {
        offset +=
            text[offset] == u'\r' && offset + 1 < text.size() && text[offset + 1] == u'\n' ? 2 : 1;
    }
    return offset;
}

QString previewNote(qsizetype length) {
    return QStringLiteral(
               "A text of %1 characters, too long to edit here: the box shows its start and its "
               "end, and all of it is converted. Paste or Delete replaces it; Ctrl+Z brings back "
               "what it replaced.")
        .arg(QLocale().toString(length));
}

TextPreview makePreview(const QString &text, BoxLines lines) {
    TextPreview preview;
    const QStringView all(text);
    preview.headEnd = keepTogether(all, std::min(kPreviewPart, text.size()));
    // max keeps the tail from overlapping the head when the text is shorter than two parts; the
    // steps below move the tail's start forward, not back, past a split surrogate pair or CR LF.
    preview.tailStart = std::max(preview.headEnd, text.size() - kPreviewPart);
    if (preview.tailStart > 0 && preview.tailStart < text.size() &&
        all[preview.tailStart].isLowSurrogate()) {
        ++preview.tailStart;
    }
    if (preview.tailStart > 0 && preview.tailStart < text.size() &&
        all[preview.tailStart - 1] == u'\r' && all[preview.tailStart] == u'\n') {
        ++preview.tailStart;
    }
    const QStringView head = all.left(preview.headEnd);
    const QStringView tail = all.mid(preview.tailStart);
    const QString left = QStringLiteral("[... %1 more characters ...]")
                             .arg(QLocale().toString(preview.tailStart - preview.headEnd));
    const QChar gap = lines == BoxLines::One ? u' ' : u'\n';
    preview.shown.reserve(head.size() + left.size() + tail.size() + 2);
    preview.shown.append(head).append(gap).append(left).append(gap).append(tail);
    // noteStart is the head's length in box positions, where the first gap sits; noteEnd adds the
    // note and its two gap characters, each one position, so it lands on the tail's first
    // position.
    preview.noteStart = boxLength(head, lines);
    preview.noteEnd = preview.noteStart + left.size() + 2;
    return preview;
}

qsizetype previewOffset(const TextPreview &preview, const QString &text, qsizetype position,
                        bool closesSelection, BoxLines lines) {
    // Positions up to noteStart map into the head, noteStart itself giving headEnd.
    if (position <= preview.noteStart) {
        return textOffset(QStringView(text).left(preview.headEnd), position, lines);
    }
    if (position < preview.noteEnd) {
        return closesSelection ? preview.tailStart : preview.headEnd;
    }
    // Past the note, positions are counted from noteEnd into the tail.
    return preview.tailStart +
           textOffset(QStringView(text).mid(preview.tailStart), position - preview.noteEnd, lines);
}

}  // namespace kavrel

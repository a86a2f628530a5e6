// What decoded bytes are, for the viewer: text, or not; a picture Qt can read; and the
// extension a file of them gets.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kavrel {

// True when the bytes read as text: no control characters but tab, line breaks and form
// feed, and nothing the system code page cannot read (`text` is the bytes as text).
bool readsAsText(const QByteArray &bytes, const QString &text);

struct PictureKind {
    QByteArray format;  // "png", "jpeg", "gif", "bmp" or "webp"; empty: not a picture
    QImage image;       // null for a picture too large to show
    QSize size;         // as its header gives it
    bool tooLarge = false;
};

// The picture the bytes hold, when they are one of those formats and Qt reads all of it;
// a picture whose header asks for more memory than Qt gives one picture is named with
// its size and marked too large, unread.
PictureKind pictureKind(const QByteArray &bytes);

// The extension, without the dot, for a file of these bytes: the one their first bytes
// name (a PDF's "pdf"); else the one of the media type the decoded text named for them
// (a data: URI's); else "txt" for text (`text`: the viewer reads them as text); else "bin".
QString extensionFor(const QByteArray &bytes, const QString &mediaType, bool text);

}  // namespace kavrel

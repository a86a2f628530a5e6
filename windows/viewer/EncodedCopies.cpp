#include "EncodedCopies.h"

#include <QByteArray>

#include "ContentKind.h"
#include "LargePages.h"
#include "TextEncodings.h"

namespace kavrel {
namespace {

// The blanks an encoded text may hold between its characters.
bool isBlank(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t';
}

// Appends the text's characters but its blanks to `out`, each through `map`, which
// returns 0 to leave one out.
template <class Map>
void appendMapped(QString &out, const QString &text, Map map) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + start;
    b64::preferLargePages(to, static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (isBlank(c)) {
            continue;
        }
        const char16_t mapped = map(c);
        if (mapped != 0) {
            *to++ = mapped;
        }
    }
    out.truncate(to - reinterpret_cast<const char16_t *>(out.constData()));
}

QString oneLineAfter(const QString &prefix, const QString &base64) {
    QString out;
    out.reserve(prefix.size() + base64.size());
    out += prefix;
    appendMapped(out, base64, [](char16_t c) { return c; });
    return out;
}

// The bytes the start of the text stands for: a little more than the 64 KiB the content
// is judged by, so that a character cut at the end of them is seen as cut.
QByteArray firstBytes(const QString &base64) {
    constexpr qsizetype kCharacters = (64 * 1024 + 4 + 2) / 3 * 4;
    QByteArray characters;
    characters.reserve(kCharacters);
    for (const QChar c : base64) {
        if (characters.size() == kCharacters) {
            break;
        }
        if (!isBlank(c.unicode())) {
            characters += static_cast<char>(c.unicode() < 0x80 ? c.unicode() : u'?');
        }
    }
    return QByteArray::fromBase64(characters);
}

}  // namespace

QString oneLine(const QString &base64) {
    return oneLineAfter(QString(), base64);
}

QString urlSafeUnpadded(const QString &base64) {
    QString out;
    appendMapped(out, base64, [](char16_t c) -> char16_t {
        switch (c) {
            case u'+':
                return u'-';
            case u'/':
                return u'_';
            case u'=':
                return 0;
            default:
                return c;
        }
    });
    return out;
}

QString encodedMediaType(const QString &base64) {
    const QByteArray bytes = firstBytes(base64);
    const b64::ContentKind kind =
        b64::sniffContent(reinterpret_cast<const unsigned char *>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    if (kind.mediaType == "text/plain") {
        // Text by its byte order mark is UTF-16; other text is UTF-8, ASCII included.
        return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")
                   ? QStringLiteral("text/plain;charset=utf-16")
                   : QStringLiteral("text/plain;charset=utf-8");
    }
    if (!kind.mediaType.empty()) {
        return QString::fromStdString(kind.mediaType);
    }
    if (const auto order = utf16Order(bytes)) {
        return *order == TextEncoding::Utf16LE ? QStringLiteral("text/plain;charset=utf-16le")
                                               : QStringLiteral("text/plain;charset=utf-16be");
    }
    return QStringLiteral("application/octet-stream");
}

QString dataUri(const QString &base64) {
    return oneLineAfter(QStringLiteral("data:%1;base64,").arg(encodedMediaType(base64)), base64);
}

}  // namespace kavrel

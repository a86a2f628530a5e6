#include "ResultBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "ContentKind.h"

namespace kavrel {

bool readsAsText(const QByteArray &bytes, const QString &text) {
    const bool controls = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
               byte == 0x7F;
    });
    // What the code page cannot read became the replacement character.
    return !controls && !text.contains(QChar::ReplacementCharacter);
}

PictureKind pictureKind(const QByteArray &bytes) {
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    static const QByteArray kShown[] = {"png", "jpeg", "gif", "bmp", "webp"};
    // The header decides the format; only a picture read whole is one to show.
    if (std::find(std::begin(kShown), std::end(kShown), format) == std::end(kShown)) {
        return {};
    }
    const QSize size = reader.size();
    // Qt refuses pictures past its allocation limit (256 MiB): 4 bytes to the pixel.
    const qint64 limit = qint64{QImageReader::allocationLimit()} * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64{size.width()} * size.height() * 4 > limit) {
        return {format, QImage(), size, true};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const QSize read = image.size();
    return {format, std::move(image), read, false};
}

QString extensionFor(const QByteArray &bytes, const QString &mediaType, bool text) {
    const b64::ContentKind kind =
        b64::sniffContent(reinterpret_cast<const unsigned char *>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    // Text says little: the media type may know it better (SVG, JSON, HTML, CSV).
    const bool sniffedText = kind.mediaType == "text/plain";
    if (!kind.extension.empty() && !sniffedText) {
        return QString::fromStdString(kind.extension);
    }
    const std::string named = b64::extensionOfMediaType(mediaType.toStdString());
    if (!named.empty()) {
        return QString::fromStdString(named);
    }
    return sniffedText || text ? QStringLiteral("txt") : QStringLiteral("bin");
}

}  // namespace kavrel

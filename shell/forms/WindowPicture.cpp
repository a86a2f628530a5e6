#include "WindowPicture.h"

#include <QString>
#include <algorithm>

namespace kavrel::forms {
namespace {

QImage readPadded(const QString &path) {
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        return {};
    }
    const int w = picture.width();
    const int h = picture.height();
    QImage padded(w + 2, h + 2, QImage::Format_RGB32);
    // Row by row: a painter would blend what is a plain copy.
    for (int y = 0; y < h + 2; ++y) {
        const auto *from =
            reinterpret_cast<const QRgb *>(picture.constScanLine(std::min(y, h - 1)));
        auto *to = reinterpret_cast<QRgb *>(padded.scanLine(y));
        std::copy(from, from + w, to);
        to[w] = to[w + 1] = from[w - 1];
    }
    return padded;
}

}  // namespace

QImage windowPicture(const char *path) {
    return readPadded(QString::fromUtf8(path));
}

}  // namespace kavrel::forms

#include "WindowPicture.h"

#include <QImageReader>
#include <QString>
#include <algorithm>

namespace kavrel::forms {
namespace {

constexpr int kMargin = 2;

// Fills the two extra columns and rows of a padded picture from its last ones.
void padEdges(QImage &padded) {
    const int w = padded.width() - kMargin;
    const int h = padded.height() - kMargin;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(padded.scanLine(y));
        row[w] = row[w + 1] = row[w - 1];
    }
    const auto *last = reinterpret_cast<const QRgb *>(padded.constScanLine(h - 1));
    for (const int y : {h, h + 1}) {
        std::copy(last, last + w + kMargin, reinterpret_cast<QRgb *>(padded.scanLine(y)));
    }
}

// Copies a picture read into memory of its own into the padded image, row by row: a
// painter would blend what is a plain copy.
void copyInto(QImage &padded, const QImage &read) {
    const QImage picture = read.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        std::copy(from, from + picture.width(), reinterpret_cast<QRgb *>(padded.scanLine(y)));
    }
}

QImage readPadded(const QString &path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isEmpty()) {
        return {};
    }
    QImage padded(size + QSize(kMargin, kMargin), QImage::Format_RGB32);
    if (padded.isNull()) {
        return {};
    }
    // A reader fills an image of the picture's size and format in place, so the picture
    // is read straight into the padded image's memory: a second picture-sized buffer,
    // touched for the first time, costs a window's opening about as much as the reading.
    QImage inner(padded.bits(), size.width(), size.height(), padded.bytesPerLine(),
                 QImage::Format_RGB32);
    if (!reader.read(&inner) || inner.size() != size) {
        return {};
    }
    if (inner.constBits() != padded.constBits() || inner.format() != QImage::Format_RGB32) {
        copyInto(padded, inner);  // read in another format, into memory of its own
    }
    padEdges(padded);
    return padded;
}

}  // namespace

QImage windowPicture(const char *path) {
    return readPadded(QString::fromUtf8(path));
}

}  // namespace kavrel::forms

// Windows icon files holding several images. Qt's own ICO writer stores one 32-bit image
// only, so the container and its bitmaps are written here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace pictures {

struct IconImage {
    QImage picture;      // any format with alpha; converted as needed
    int bitsPerPixel;    // 8 (palette and one-bit mask) or 32 (alpha)
    bool asPng = false;  // stored as PNG (32 bits), as Windows keeps its 256-pixel images
};

QByteArray icoFile(const std::vector<IconImage> &images);

}  // namespace pictures

/*
 * Builds a Windows ICO file in memory from a list of pictures. Each picture becomes an embedded
 * PNG, a 32-bit BGRA bitmap, or an 8-bit palette bitmap whose colours come from median-cut
 * quantisation. Both bitmap kinds start with a 40-byte info header, store rows bottom first and
 * end with a one-bit transparency mask. icoFile encodes every picture before writing anything,
 * because the directory needs each encoded size and offset. It then writes the 6-byte header, one
 * 16-byte entry per picture and the encoded pictures, in the same order.
 */
#include "IcoFile.h"

#include <QBuffer>
#include <QColor>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace pictures {

namespace {

// Entry 0 is kept for masked pixels, so the quantizer is asked for one colour fewer.
constexpr int kPaletteSize = 256;
// Pixels at least this opaque are kept by the one-bit mask of an 8-bit image.
constexpr int kOpaqueFrom = 128;

// Little-endian, as ICO and BMP fields are; the value is cut to its low 16 bits.
void put16(QByteArray &out, int value) {
    std::array<char, 2> bytes{};
    qToLittleEndian(static_cast<quint16>(value), bytes.data());
    out.append(bytes.data(), 2);
}

void put32(QByteArray &out, qint64 value) {
    std::array<char, 4> bytes{};
    qToLittleEndian(static_cast<quint32>(value), bytes.data());
    out.append(bytes.data(), 4);
}

void putByte(QByteArray &out, int value) {
    out.append(static_cast<char>(value & 0xff));
}

// Rows are padded to whole 4-byte words: width 10 at 8 bits gives (80 + 31) / 32 = 3 words, so 12
// bytes; width 16 at 1 bit gives 4 bytes.
int rowBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Median cut: the box of colours with the widest spread is split at its median along
// that channel until there are enough boxes; each box gives the weighted mean colour.
class Quantizer {
public:
    // Starts from one box holding every distinct colour and splits until there are colours boxes
    // or no box can be split, so the palette may be shorter than asked.
    Quantizer(const std::map<QRgb, int> &counts, int colours) {
        Box all;
        for (const auto &[rgb, count] : counts) {
            all.entries.push_back(Entry{rgb, count});
        }
        boxes_.push_back(all);
        while (static_cast<int>(boxes_.size()) < colours) {
            if (!splitWidest()) {
                break;
            }
        }
        for (const Box &box : boxes_) {
            palette_.push_back(box.mean());
        }
    }

    const std::vector<QRgb> &palette() const { return palette_; }

private:
    struct Entry {
        QRgb rgb;
        int count;
    };
    struct Box {
        std::vector<Entry> entries;

        static int channel(QRgb rgb, int which) {
            return which == 0 ? qRed(rgb) : which == 1 ? qGreen(rgb) : qBlue(rgb);
        }
        // The channel with the widest spread, and that spread.
        std::pair<int, int> widest() const {
            int best = 0;
            int spread = -1;
            for (int which = 0; which < 3; ++which) {
                int low = 255;
                int high = 0;
                for (const Entry &e : entries) {
                    low = std::min(low, channel(e.rgb, which));
                    high = std::max(high, channel(e.rgb, which));
                }
                if (high - low > spread) {
                    spread = high - low;
                    best = which;
                }
            }
            return {best, spread};
        }
        QRgb mean() const {
            qint64 r = 0;
            qint64 g = 0;
            qint64 b = 0;
            qint64 n = 0;
            for (const Entry &e : entries) {
                r += qRed(e.rgb) * qint64{e.count};
                g += qGreen(e.rgb) * qint64{e.count};
                b += qBlue(e.rgb) * qint64{e.count};
                n += e.count;
            }
            // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3.
            const auto average = [n](qint64 sum) { return static_cast<int>((sum + n / 2) / n); };
            return qRgb(average(r), average(g), average(b));
        }
    };

    // Only boxes with two or more distinct colours can be split; among them the largest spread
    // wins, and on a tie the earlier box. Returns false once every box holds a single colour.
    bool splitWidest() {
        int chosen = -1;
        int chosenSpread = 0;
        int chosenChannel = 0;
        for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
            const Box &box = boxes_[static_cast<size_t>(i)];
            if (box.entries.size() < 2) {
                continue;
            }
            const auto [which, spread] = box.widest();
            if (spread > chosenSpread) {
                chosen = i;
                chosenSpread = spread;
                chosenChannel = which;
            }
        }
        if (chosen < 0) {
            return false;
        }
        Box &box = boxes_[static_cast<size_t>(chosen)];
        // Ties on the channel fall back to the whole colour value, so the split does not depend on
        // the map's order.
        std::sort(box.entries.begin(), box.entries.end(),
                  [chosenChannel](const Entry &a, const Entry &b) {
                      const int ca = Box::channel(a.rgb, chosenChannel);
                      const int cb = Box::channel(b.rgb, chosenChannel);
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        qint64 total = 0;
        for (const Entry &e : box.entries) {
            total += e.count;
        }
        // Split where half the pixels lie on each side, keeping both halves non-empty.
        qint64 seen = 0;
        // Counts 1, 5, 2 (total 8): after the first entry seen is 1 and 2 < 8; after the second
        // seen is 6 and 12 >= 8, so cut is 2. The lower box keeps {1, 5} and the upper gets {2}.
        // The loop stops before the last entry and cut starts at 1, so neither half is empty.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.entries.size(); ++i) {
            seen += box.entries[i].count;
            cut = i + 1;
            if (seen * 2 >= total) {
                break;
            }
        }
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                             box.entries.end());
        // The box is trimmed before push_back because box refers into boxes_ and is not used once
        // the vector grows.
        box.entries.resize(cut);
        boxes_.push_back(std::move(upper));
        return true;
    }

    std::vector<Box> boxes_;
    std::vector<QRgb> palette_;
};

// Squared RGB distance; the first index wins ties, and an empty palette gives 0.
int nearest(const std::vector<QRgb> &palette, QRgb rgb) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const QRgb p = palette[static_cast<size_t>(i)];
        const int dr = qRed(p) - qRed(rgb);
        const int dg = qGreen(p) - qGreen(rgb);
        const int db = qBlue(p) - qBlue(rgb);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Fields in BMP info-header order: header size, width, height, planes, bit count, compression,
// image size, two resolutions, colours used, important colours.
void putInfoHeader(QByteArray &out, int width, int height, int bitsPerPixel, qint64 imageBytes,
                   int coloursUsed) {
    put32(out, 40);
    put32(out, width);
    put32(out, height * 2);  // the colour pixels and the mask, one above the other
    put16(out, 1);
    put16(out, bitsPerPixel);
    put32(out, 0);  // uncompressed
    put32(out, imageBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, coloursUsed);
    put32(out, 0);
}

// The one-bit mask, bottom row first: a set bit lets the desktop show through.
void putMask(QByteArray &out, const QImage &image, int opaqueFrom) {
    const int stride = rowBytes(image.width(), 1);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < opaqueFrom) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
}

QByteArray bitmap32(const QImage &source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // The image size counts the colour rows and the mask together.
    const qint64 bytes = qint64{rowBytes(w, 32)} * h + qint64{rowBytes(w, 1)} * h;
    QByteArray out;
    putInfoHeader(out, w, h, 32, bytes, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            putByte(out, qBlue(p));
            putByte(out, qGreen(p));
            putByte(out, qRed(p));
            putByte(out, qAlpha(p));
        }
    }
    // Only fully transparent pixels are masked here, since the alpha byte carries the partial
    // transparency.
    putMask(out, image, 1);
    return out;
}

QByteArray bitmap8(const QImage &source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();

    // Kept pixels show their colour at full strength, so edges stay clean on any desktop.
    std::map<QRgb, int> counts;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) >= kOpaqueFrom) {
                ++counts[qRgb(qRed(p), qGreen(p), qBlue(p))];
            }
        }
    }
    // Entry 0 stays black for the masked pixels; the rest come from the picture.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    const Quantizer quantizer(counts, kPaletteSize - 1);
    palette.insert(palette.end(), quantizer.palette().begin(), quantizer.palette().end());
    // Pixels are matched against the quantised colours only, never against entry 0, and their
    // index is shifted by one at the write below.
    const std::vector<QRgb> choices(palette.begin() + 1, palette.end());
    // Padded to 256 entries because the header declares that many colours.
    palette.resize(kPaletteSize, qRgb(0, 0, 0));

    const int stride = rowBytes(w, 8);
    const qint64 bytes = qint64{stride} * h + qint64{rowBytes(w, 1)} * h;
    QByteArray out;
    putInfoHeader(out, w, h, 8, bytes, kPaletteSize);
    for (const QRgb p : palette) {
        putByte(out, qBlue(p));
        putByte(out, qGreen(p));
        putByte(out, qRed(p));
        // Each palette entry is blue, green, red and a zero reserved byte.
        putByte(out, 0);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Pixels below the threshold keep index 0 and are hidden by the mask.
            if (qAlpha(p) >= kOpaqueFrom && !choices.empty()) {
                row[x] =
                    static_cast<char>(1 + nearest(choices, qRgb(qRed(p), qGreen(p), qBlue(p))));
            }
        }
        out.append(row);
    }
    putMask(out, image, kOpaqueFrom);
    return out;
}

}  // namespace

// Throws std::invalid_argument before writing anything if a picture is over 256 pixels on a side
// or a bitmap picture asks for a depth other than 8 or 32.
QByteArray icoFile(const std::vector<IconImage> &images) {
    std::vector<QByteArray> bitmaps;
    for (const IconImage &icon : images) {
        if (icon.picture.width() > 256 || icon.picture.height() > 256) {
            throw std::invalid_argument("icon images are at most 256 pixels on a side");
        }
        if (icon.asPng) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            icon.picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
            bitmaps.push_back(png);
        } else if (icon.bitsPerPixel == 8) {
            bitmaps.push_back(bitmap8(icon.picture));
        } else if (icon.bitsPerPixel == 32) {
            bitmaps.push_back(bitmap32(icon.picture));
        } else {
            throw std::invalid_argument("icon images are 8 or 32 bits per pixel");
        }
    }

    QByteArray out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<int>(images.size()));
    // The data begins after the 6-byte header and 16 bytes per directory entry: three pictures
    // start their data at 54.
    qint64 offset = 6 + 16 * static_cast<qint64>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const QImage &picture = images[i].picture;
        // The width and height fields are one byte each, so 256 is written as 0.
        putByte(out, picture.width() == 256 ? 0 : picture.width());
        putByte(out, picture.height() == 256 ? 0 : picture.height());
        putByte(out, 0);  // 0: not a palette of fewer than 256 colours
        // A reserved byte, then the plane count.
        putByte(out, 0);
        put16(out, 1);
        // A PNG picture is recorded as 32 bits per pixel, whatever its bitsPerPixel says.
        put16(out, images[i].asPng ? 32 : images[i].bitsPerPixel);
        put32(out, bitmaps[i].size());
        put32(out, offset);
        offset += bitmaps[i].size();
    }
    for (const QByteArray &bitmap : bitmaps) {
        out.append(bitmap);
    }
    return out;
}

}  // namespace pictures

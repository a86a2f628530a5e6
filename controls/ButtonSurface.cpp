/*
 * Holds a button's image and paints on it pixel by pixel: fills, one-pixel frames, lines, single
 * pixels, centred captions and an inverted dotted focus mark. Boxes keep their left column and top
 * row and leave out their right column and bottom row. Every write is clipped to the image. The
 * surface keeps a font and a text colour between calls, and a caption given no colour uses the
 * last text colour set.
 */
#include "ButtonSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

namespace kavrel {

// The same size returns early without refilling. A new size keeps the old picture at the top-left
// and fills only the uncovered area with background. A negative size becomes 0 and yields a null
// image, on which later drawing has no effect.
void ButtonSurface::resize(int width, int height, ColorRef background) {
    if (width == image_.width() && height == image_.height()) {
        return;
    }
    QImage resized(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    resized.fill(toQColor(background));
    if (!image_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
}

void ButtonSurface::clear(ColorRef colour) {
    image_.fill(toQColor(colour));
}

void ButtonSurface::paintRect(int x, int y, int w, int h, ColorRef colour, bool asFrame) {
    if (asFrame) {
        frame({x, y, x + w, y + h}, colour);
    } else {
        fill({x, y, x + w, y + h}, colour);
    }
}

void ButtonSurface::fill(Box box, ColorRef colour) {
    // Clipped to the image, so a box partly outside paints only the part inside. A box of zero
    // width or height paints nothing.
    const QRect area =
        QRect(box.left, box.top, box.right - box.left, box.bottom - box.top) & image_.rect();
    const QRgb rgb = toQColor(colour).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, rgb);
    }
}

void ButtonSurface::frame(Box box, ColorRef colour) {
    if (box.right <= box.left || box.bottom <= box.top) {
        return;  // an empty rectangle has no border
    }
    // Each side lies inside the box: {0, 0, W, H} paints row H - 1 and column W - 1.
    fill({box.left, box.top, box.right, box.top + 1}, colour);
    fill({box.left, box.bottom - 1, box.right, box.bottom}, colour);
    fill({box.left, box.top, box.left + 1, box.bottom}, colour);
    fill({box.right - 1, box.top, box.right, box.bottom}, colour);
}

void ButtonSurface::line(int x1, int y1, int x2, int y2, ColorRef colour) {
    // Bresenham from the start point; the loop stops before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    // Example: (2, 0) to (8, 0) paints x = 2 to 7, and a line whose ends coincide paints nothing.
    // The faces therefore pass one pixel past the last one they want.
    while (x != x2 || y != y2) {
        pixel(x, y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void ButtonSurface::penLine(int x1, int y1, int x2, int y2, ColorRef colour) {
    // Also records the colour as the text colour, so a following caption without a colour is drawn
    // in it.
    textColor_ = colour;
    line(x1, y1, x2, y2, colour);
}

void ButtonSurface::pixel(int x, int y, ColorRef colour) {
    if (image_.rect().contains(x, y)) {
        reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = toQColor(colour).rgb();
    }
}

// Centred on one line in the box and clipped to it. TextShowMnemonic underlines the character
// after a single "&" and shows "&&" as one "&", the same rules AccessKey follows.
void ButtonSurface::caption(Box box, const QString &text) {
    if (text.isEmpty() || image_.isNull()) {
        return;
    }
    const QRect area(box.left, box.top, box.right - box.left, box.bottom - box.top);
    QPainter painter(&image_);
    painter.setClipRect(area);
    painter.setFont(font_);
    painter.setPen(toQColor(textColor_));
    painter.drawText(area,
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine |
                         Qt::TextShowMnemonic | Qt::TextExpandTabs,
                     text);
}

void ButtonSurface::caption(Box box, const QString &text, ColorRef colour) {
    textColor_ = colour;
    caption(box, text);
}

QSize ButtonSurface::captionSize(const QString &text) const {
    // Uses the same flags and font as caption, so the size matches what caption draws.
    return QFontMetrics(font_).size(Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                                    text);
}

void ButtonSurface::focusMark(Box box) {
    const QRect area = QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (area.isEmpty()) {
        return;
    }
    // Inversion flips red, green and blue and keeps the top byte, so inverting a pixel twice
    // restores it. The loops therefore visit each border pixel once: a one-row or one-column area
    // takes its line once, and the side loops skip the top and bottom rows.
    const auto invert = [this](int x, int y) {
        // The dots sit on a checkerboard fixed to the surface, as a pattern brush would.
        if ((x + y) % 2 == 0 && image_.rect().contains(x, y)) {
            QRgb &p = reinterpret_cast<QRgb *>(image_.scanLine(y))[x];
            p = (p & 0xFF000000u) | (~p & 0x00FFFFFFu);
        }
    };
    // Example: an area starting at (3, 4) gets dots on the top row at x = 4, 6, 8 and so on,
    // because x + y must be even.
    for (int x = area.left(); x <= area.right(); ++x) {
        invert(x, area.top());
        if (area.bottom() != area.top()) {
            invert(x, area.bottom());
        }
    }
    for (int y = area.top() + 1; y < area.bottom(); ++y) {
        invert(area.left(), y);
        if (area.right() != area.left()) {
            invert(area.right(), y);
        }
    }
}

void ButtonSurface::setFont(const QFont &font) {
    font_ = font;
    // Whole pixels only: no smoothing that would blend the caption into the face. Plain
    // glyphs: one per character, no ligatures, whatever font the caller gives.
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    font_.setHintingPreference(QFont::PreferFullHinting);
}

// Changes only the weight, keeping the style strategy and hinting that setFont applied.
void ButtonSurface::setBold(bool bold) {
    font_.setBold(bold);
}

}  // namespace kavrel

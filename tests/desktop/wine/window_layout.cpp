// Reads a window's layout off screenshots, for comparing the Windows program under Wine
// with the Linux program on the same X server.
//   window_layout grab OUT.png X Y W H
//       saves that part of the screen
//   window_layout compare LINUX.png WINE.png CONTROL...
//       finds each control in both pictures of a window's client area and fails when the
//       two places differ by more than a pixel. A CONTROL is
//         box:NAME:LEFT:TOP:WIDTH:HEIGHT       a bordered control: its four edges
//         text:NAME:LEFT:TOP:WIDTH:HEIGHT:RGB  a label: the left and top of its ink
//       with the rectangle in twips, as the window's table gives it (15 to a pixel), and
//       the ink as hex RRGGBB.
//   window_layout lines IMAGE.png LEFT TOP WIDTH HEIGHT RGB
//       prints the width of each line of text in that rectangle (pixels), one a line
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int kTwipsPerPixel = 15;
// How far from the table's place an edge or ink is looked for.
constexpr int kSearch = 5;

QRect pixels(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

int grey(const QImage &image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return 0;
    }
    return qGray(image.pixel(x, y));
}

// How sharply the picture changes between row y - 1 and row y (or column x - 1 and x),
// over the middle of the side, away from rounded corners.
double rowStep(const QImage &image, int y, int from, int to) {
    double sum = 0;
    for (int x = from; x < to; ++x) {
        sum += std::abs(grey(image, x, y) - grey(image, x, y - 1));
    }
    return sum / std::max(1, to - from);
}
double columnStep(const QImage &image, int x, int from, int to) {
    double sum = 0;
    for (int y = from; y < to; ++y) {
        sum += std::abs(grey(image, x, y) - grey(image, x - 1, y));
    }
    return sum / std::max(1, to - from);
}

// The line near `expected` where the picture changes most sharply.
template <typename Step>
int strongestLine(int expected, Step step) {
    int best = expected;
    double bestStep = -1;
    for (int at = expected - kSearch; at <= expected + kSearch; ++at) {
        const double s = step(at);
        if (s > bestStep) {
            bestStep = s;
            best = at;
        }
    }
    return best;
}

// A bordered control's edges: the first row and column inside it and the first ones past
// it, where the border meets what is around it.
std::vector<int> boxEdges(const QImage &image, QRect r) {
    const int x0 = r.left() + r.width() / 5, x1 = r.right() - r.width() / 5;
    const int y0 = r.top() + r.height() / 5, y1 = r.bottom() - r.height() / 5;
    return {
        strongestLine(r.left(), [&](int x) { return columnStep(image, x, y0, y1); }),
        strongestLine(r.top(), [&](int y) { return rowStep(image, y, x0, x1); }),
        strongestLine(r.left() + r.width(), [&](int x) { return columnStep(image, x, y0, y1); }),
        strongestLine(r.top() + r.height(), [&](int y) { return rowStep(image, y, x0, x1); }),
    };
}

// Nearer the ink than the light or dark backgrounds the labels stand on: the smoothed
// edges of glyphs count from about half their strength, which Linux's and Windows' font
// rasterisers draw alike.
bool isInk(QRgb pixel, QRgb ink) {
    return std::abs(qRed(pixel) - qRed(ink)) + std::abs(qGreen(pixel) - qGreen(ink)) +
               std::abs(qBlue(pixel) - qBlue(ink)) <
           250;
}

// The left and top of a label's ink, looked for a little around its rectangle: less far
// to the left, where a neighbouring label's text may end just short of it.
std::vector<int> inkCorner(const QImage &image, QRect r, QRgb ink) {
    constexpr int kBeside = 2;
    const QRect area = r.adjusted(-kBeside, -kSearch, kSearch, kSearch) & image.rect();
    int left = -1, top = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y), ink)) {
                left = left < 0 ? x : std::min(left, x);
                top = top < 0 ? y : top;
            }
        }
    }
    return {left, top};
}

std::optional<QImage> load(const char *path) {
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "window_layout: cannot read %s\n", path);
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

int compare(int argc, char **argv) {
    const std::optional<QImage> linuxShot = load(argv[2]);
    const std::optional<QImage> wineShot = load(argv[3]);
    if (!linuxShot || !wineShot) {
        return 2;
    }
    if (linuxShot->size() != wineShot->size()) {
        std::printf("FAILED: the client areas differ: %d x %d on Linux, %d x %d under Wine\n",
                    linuxShot->width(), linuxShot->height(), wineShot->width(), wineShot->height());
        return 1;
    }
    int failures = 0;
    for (int i = 4; i < argc; ++i) {
        const QStringList part = QString::fromLocal8Bit(argv[i]).split(u':');
        if (part.size() < 6) {
            std::fprintf(stderr, "window_layout: bad control %s\n", argv[i]);
            return 2;
        }
        const QRect r = pixels(part[2].toInt(), part[3].toInt(), part[4].toInt(), part[5].toInt());
        std::vector<int> onLinux, underWine;
        if (part[0] == QLatin1String("box")) {
            onLinux = boxEdges(*linuxShot, r);
            underWine = boxEdges(*wineShot, r);
        } else {
            const QRgb ink = 0xff000000u | part.value(6).toUInt(nullptr, 16);
            onLinux = inkCorner(*linuxShot, r, ink);
            underWine = inkCorner(*wineShot, r, ink);
        }
        bool same = true;
        QStringList shown;
        for (size_t k = 0; k < onLinux.size(); ++k) {
            same = same && onLinux[k] >= 0 && underWine[k] >= 0 &&
                   std::abs(onLinux[k] - underWine[k]) <= 1;
            shown << QStringLiteral("%1/%2").arg(onLinux[k]).arg(underWine[k]);
        }
        std::printf("%s %-14s %s\n", same ? "  " : "FAILED", qPrintable(part[1]),
                    qPrintable(shown.join(u' ')));
        failures += same ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

int lines(char **argv) {
    const std::optional<QImage> image = load(argv[2]);
    if (!image) {
        return 2;
    }
    const QRect r =
        QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])) &
        image->rect();
    const QRgb ink = 0xff000000u | QString::fromLocal8Bit(argv[7]).toUInt(nullptr, 16);
    // Rows with ink, run together into lines; each line's width from its first ink to its
    // last.
    int first = -1, lineLeft = 0, lineRight = -1;
    auto flush = [&] {
        if (first >= 0) {
            std::printf("%d\n", lineRight - lineLeft + 1);
        }
        first = -1;
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int left = -1, right = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (isInk(image->pixel(x, y), ink)) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (left < 0) {
            flush();
            continue;
        }
        if (first < 0) {
            first = y;
            lineLeft = left;
            lineRight = right;
        } else {
            lineLeft = std::min(lineLeft, left);
            lineRight = std::max(lineRight, right);
        }
    }
    flush();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("grab") && argc == 7) {
        QGuiApplication app(argc, argv);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            0, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (command == QLatin1String("compare") && argc >= 4) {
        return compare(argc, argv);
    }
    if (command == QLatin1String("lines") && argc == 8) {
        return lines(argv);
    }
    std::fprintf(stderr,
                 "usage: window_layout grab OUT.png X Y W H\n"
                 "       window_layout compare LINUX.png WINE.png CONTROL...\n"
                 "       window_layout lines IMAGE.png LEFT TOP WIDTH HEIGHT RGB\n");
    return 2;
}

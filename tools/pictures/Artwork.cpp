#include "Artwork.h"

#include <QFile>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pictures {

namespace {

const QColor kBandTop(255, 240, 224);
const QColor kBandBottom(253, 222, 190);
const QColor kBandLight(255, 250, 244);
const QColor kLine(70, 50, 36);
const QColor kLineShade(160, 104, 52);
const QColor kFrame(70, 50, 36);

// The digits' and the name's faces: light gold at the top running to deep orange.
const QColor kFaceTop(255, 226, 140);
const QColor kFaceMiddle(255, 168, 52);
const QColor kFaceBottom(240, 118, 14);
const QColor kOutline(130, 56, 0);
const QColor kSideNear(196, 92, 10);
const QColor kSideFar(120, 50, 4);

const QColor kDiscLight(248, 248, 248);
const QColor kDiscMiddle(204, 204, 206);
const QColor kDiscDark(140, 140, 144);
const QColor kDiscRim(104, 104, 108);
const QColor kForWindows(52, 46, 42);

// Outlines are taken at this size and scaled to their boxes.
constexpr int kOutlinePixels = 100;

QString familyFromFile(const QString &file) {
    if (!QFile::exists(file)) {
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) {
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

QFont makeFace(const QString &file, bool bold, bool oblique) {
    QString family = familyFromFile(file);
    if (family.isEmpty()) {
        std::fprintf(stderr, "make-pictures: cannot load %s, asking for the family by name\n",
                     qPrintable(file));
        family = QStringLiteral("DejaVu Sans");
    }
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(oblique ? QFont::StyleOblique : QFont::StyleNormal);
    font.setPixelSize(kOutlinePixels);
    // Hinting would bend outlines to a pixel grid they are not drawn on.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QColor mix(const QColor &a, const QColor &b, qreal t) {
    const auto channel = [t](int x, int y) {
        return static_cast<int>(std::lround(x + (y - x) * t));
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// The outline of text scaled so its ink fills the height of box, placed by alignment
// inside box horizontally (left, centre or right).
QPainterPath textInBox(const QFont &font, const QString &text, const QRectF &box,
                       Qt::Alignment alignment) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    const qreal scale = std::min(box.height() / ink.height(), box.width() / ink.width());
    const qreal width = ink.width() * scale;
    qreal left = box.left();
    if (alignment & Qt::AlignRight) {
        left = box.right() - width;
    } else if (alignment & Qt::AlignHCenter) {
        left = box.center().x() - width / 2;
    }
    const qreal top = box.center().y() - ink.height() * scale / 2;
    QTransform transform;
    transform.translate(left, top);
    transform.scale(scale, scale);
    transform.translate(-ink.left(), -ink.top());
    return transform.map(path);
}

// Raised lettering: a solid side stepping down and to the right, then the lit face.
void drawRaised(QPainter &painter, const QPainterPath &face, qreal depth, qreal outline) {
    const QPointF step(0.75, 1.0);
    const int steps = std::max(1, static_cast<int>(std::ceil(depth)));
    painter.setPen(Qt::NoPen);
    for (int i = steps; i >= 1; --i) {
        const qreal t = static_cast<qreal>(i) / steps;
        painter.setBrush(mix(kSideNear, kSideFar, t));
        painter.drawPath(face.translated(step * (depth * t)));
    }
    const QRectF box = face.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0.0, kFaceTop);
    gradient.setColorAt(0.5, kFaceMiddle);
    gradient.setColorAt(1.0, kFaceBottom);
    painter.setBrush(gradient);
    if (outline > 0) {
        QPen pen(kOutline, outline);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
    }
    painter.drawPath(face);
}

struct EmblemLook {
    qreal depth;       // of the digits' side, in pixels
    qreal outline;     // pen round the digits' face; 0 for none
    qreal rim;         // pen round the disc
    qreal shadow;      // offset of the disc's shadow; 0 for none
    qreal digitWidth;  // of the "64", as a share of the disc's diameter
};

// The grey plate under the digits, with its shadow when the look has one.
void drawDisc(QPainter &painter, const QPointF &centre, qreal radius, const EmblemLook &look) {
    painter.save();
    if (look.shadow > 0) {
        // A soft shadow from a few widening rings, each faint.
        painter.setPen(Qt::NoPen);
        const QPointF offset(look.shadow * 0.5, look.shadow * 0.8);
        for (int ring = 4; ring >= 0; --ring) {
            painter.setBrush(QColor(60, 30, 0, 22));
            const qreal grow = look.shadow * ring * 0.25;
            painter.drawEllipse(centre + offset, radius + grow, radius + grow);
        }
    }

    QRadialGradient disc(centre + QPointF(-0.35 * radius, -0.45 * radius), 1.45 * radius);
    disc.setColorAt(0.0, kDiscLight);
    disc.setColorAt(0.55, kDiscMiddle);
    disc.setColorAt(1.0, kDiscDark);
    painter.setBrush(disc);
    painter.setPen(QPen(kDiscRim, look.rim));
    painter.drawEllipse(centre, radius - look.rim / 2, radius - look.rim / 2);

    // A lighter ring just inside the rim makes the disc read as a raised plate.
    if (radius >= 20) {
        QLinearGradient ring(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
        ring.setColorAt(0.0, QColor(255, 255, 255, 200));
        ring.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(ring), look.rim));
        const qreal inner = radius - look.rim * 2.5;
        painter.drawEllipse(centre, inner, inner);
    }
    painter.restore();
}

// The grey disc with the raised orange "64" on it.
void drawEmblem(QPainter &painter, const QPointF &centre, qreal radius, const EmblemLook &look,
                const Lettering &lettering) {
    drawDisc(painter, centre, radius, look);
    painter.save();
    const qreal width = 2 * radius * look.digitWidth;
    const qreal height = width / 1.72;
    // Centred with its side, so the face sits a little up and to the left.
    const QPointF middle = centre - QPointF(0.75, 1.0) * (look.depth / 2);
    const QRectF box(middle.x() - width / 2, middle.y() - height / 2, width, height);
    const QPainterPath digits =
        textInBox(lettering.bold, QStringLiteral("64"), box, Qt::AlignHCenter);
    if (look.shadow > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 30, 0, 60));
        const QPointF fall = QPointF(0.75, 1.0) * look.depth + QPointF(0.5, 0.8) * look.shadow;
        painter.drawPath(digits.translated(fall));
    }
    drawRaised(painter, digits, look.depth, look.outline);
    painter.restore();
}

// At 16 pixels smoothed outlines blur into the disc, so there the digits are set pixel
// by pixel: '#' is the face, 'o' the side, which keeps out of the counters so they stay
// open.
void drawTinyDigits(QImage &image, const QPoint &origin) {
    // clang-format off
    static const char *const kRows[] = {
        ".###.  ##.##.",
        "##..o  ##.##o",
        "##...  ##.##o",
        "####.  ##.##o",
        "##.##  #####o",
        "##.##o .oo##o",
        "##.##o ...##o",
        ".###oo ...##o",
        "..ooo  ....oo",
    };
    // clang-format on
    const QColor top = mix(kFaceTop, kFaceMiddle, 0.6);
    int y = 0;
    for (const char *row : kRows) {
        for (int x = 0; row[x] != '\0'; ++x) {
            const char c = row[x];
            if (c == '#') {
                image.setPixelColor(origin + QPoint(x, y), mix(top, kFaceBottom, y / 7.0));
            } else if (c == 'o') {
                image.setPixelColor(origin + QPoint(x, y), kSideFar);
            }
        }
        ++y;
    }
}

void drawBand(QPainter &painter, const QSize &size, int bandHeight) {
    const qreal w = size.width();
    const qreal h = bandHeight;
    QLinearGradient band(0, 0, 0, h);
    band.setColorAt(0.0, kBandTop);
    band.setColorAt(1.0, kBandBottom);
    painter.fillRect(QRectF(0, 0, w, h), band);

    // A lighter sweep rising from the lower left towards the upper right.
    QPainterPath sweep;
    sweep.moveTo(0, h * 0.58);
    sweep.cubicTo(w * 0.30, h * 1.02, w * 0.62, h * 0.70, w * 1.0, h * 0.06);
    sweep.lineTo(w, h * 0.30);
    sweep.cubicTo(w * 0.66, h * 0.98, w * 0.30, h * 1.18, 0, h * 0.86);
    sweep.closeSubpath();
    QLinearGradient light(0, 0, w, 0);
    light.setColorAt(0.0, QColor(kBandLight.red(), kBandLight.green(), kBandLight.blue(), 230));
    light.setColorAt(1.0, QColor(kBandLight.red(), kBandLight.green(), kBandLight.blue(), 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.drawPath(sweep);
    painter.restore();
}

void drawName(QPainter &painter, const Lettering &lettering) {
    // The name keeps above y 42, where the main window's machine description starts.
    const QRectF nameBox(10, 5, 140, 23);
    const QPainterPath name =
        textInBox(lettering.bold, QStringLiteral("KAVREL"), nameBox, Qt::AlignLeft);
    drawRaised(painter, name, 3.0, 1.2);

    const qreal nameRight = name.boundingRect().right();
    const QRectF subBox(nameRight - 76, 29, 76, 10);
    const QPainterPath sub =
        textInBox(lettering.oblique, QStringLiteral("for Windows"), subBox, Qt::AlignRight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kForWindows);
    painter.drawPath(sub);
}

}  // namespace

Lettering loadLettering() {
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    return Lettering{makeFace(folder + QStringLiteral("DejaVuSans-Bold.ttf"), true, false),
                     makeFace(folder + QStringLiteral("DejaVuSans-Oblique.ttf"), false, true)};
}

QColor windowField() {
    return QColor(250, 170, 80);
}

QColor pageField() {
    return QColor(255, 212, 156);
}

QImage drawScene(const Scene &scene, const Lettering &lettering) {
    QImage image(scene.size, QImage::Format_RGB32);
    image.fill(scene.field);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int width = scene.size.width();
    const int band = scene.bandHeight;
    drawBand(painter, scene.size, band);

    const qreal radius = band * 0.45;
    const QPointF centre(width - radius - 12, band * 0.5 - 1);
    drawEmblem(painter, centre, radius, EmblemLook{6.0, 1.4, 1.5, 2.5, 0.80}, lettering);

    if (scene.productName) {
        drawName(painter, lettering);
    }

    // Lines and frame are drawn on whole pixels, without smoothing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, band, width, 1), kLine);
    painter.fillRect(QRect(0, band + 1, width, 1), kLineShade);
    if (scene.frame.isValid()) {
        painter.setPen(kFrame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(scene.frame.adjusted(0, 0, -1, -1));
    }
    return image;
}

QImage drawIcon(int edge, const Lettering &lettering) {
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal size = edge;
    if (edge <= 16) {
        const qreal radius = size / 2;
        drawDisc(painter, QPointF(radius, radius), radius, EmblemLook{0, 0, 1.0, 0, 0});
        painter.end();
        drawTinyDigits(image, QPoint(2, 4));
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    EmblemLook look{};
    if (edge <= 24) {
        look = EmblemLook{1.5, 0.7, 1.0, 0.0, 0.90};
    } else if (edge <= 32) {
        look = EmblemLook{2.0, 0.8, 1.0, 1.0, 0.86};
    } else {
        look = EmblemLook{size / 16, size / 48, size / 40, size / 32, 0.82};
    }
    // Room on the lower right for the shadow.
    const qreal radius = (size - 2 * look.shadow) / 2;
    drawEmblem(painter, QPointF(radius, radius), radius, look, lettering);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pictures

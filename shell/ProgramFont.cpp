#include "ProgramFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace kavrel {
namespace {

// A big-endian 16-bit field of a font table, or 0 when the table is too short.
int tableField(const QByteArray &table, qsizetype offset) {
    if (table.size() < offset + 2) {
        return 0;
    }
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(table.constData()) + offset);
}

QStringList linesOf(const QString &text) {
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return joined.split(u'\n');
}

}  // namespace

void registerProgramFont() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        return;
    }
    const QStringList candidates = {
        QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
        QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
    };
    for (const QString &file : candidates) {
        QFontDatabase::addApplicationFont(file);
    }
}

QFont programFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    // Text as the windows were drawn with: one glyph per character, no ligatures ("fi"
    // keeps the dot of its i), and at 100 % whole-pixel advances. Scaled, the glyphs are
    // hinted at their real size by default; hinting them at 100 % and scaling the result
    // would space the letters unevenly.
    font.setStyleStrategy(QFont::PreferNoShaping);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->devicePixelRatio() == 1.0) {
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    return font;
}

LineMetrics lineMetrics(const QFont &font) {
    // Read from the font's tables once per font: labels ask at every paint.
    static QHash<QString, LineMetrics> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.cend()) {
        return *found;
    }
    const QFontMetrics metrics(font);
    LineMetrics lines{metrics.ascent(), metrics.lineSpacing()};
    // usWinAscent and usWinDescent (OS/2 offsets 74 and 76) over unitsPerEm (head offset
    // 18), each rounded to whole pixels as the platform the layouts come from rounds them.
    const QRawFont raw = QRawFont::fromFont(font);
    const int unitsPerEm = tableField(raw.fontTable("head"), 18);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int winAscent = tableField(os2, 74);
    const int winDescent = tableField(os2, 76);
    if (unitsPerEm > 0 && winAscent > 0) {
        const double scale = raw.pixelSize() / unitsPerEm;
        const int ascent = static_cast<int>(std::lround(winAscent * scale));
        const int descent = static_cast<int>(std::lround(winDescent * scale));
        lines.ascent = std::max(lines.ascent, ascent);
        lines.pitch = std::max(lines.pitch, ascent + descent);
    }
    known.insert(key, lines);
    return lines;
}

QSize plainTextSize(const QString &text, const QFont &font) {
    const QFontMetrics metrics(font);
    const QStringList lines = linesOf(text);
    int width = 0;
    for (const QString &line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return {width, static_cast<int>(lines.size()) * lineMetrics(font).pitch};
}

void drawPlainText(QPainter &painter, const QRect &area, Qt::Alignment alignment,
                   const QString &text) {
    const QFontMetrics metrics(painter.font());
    const LineMetrics lines = lineMetrics(painter.font());
    const QStringList all = linesOf(text);
    const int height = static_cast<int>(all.size()) * lines.pitch;
    int top = area.top();
    if (alignment & Qt::AlignBottom) {
        top = area.bottom() + 1 - height;
    } else if (alignment & Qt::AlignVCenter) {
        top = area.top() + (area.height() - height) / 2;
    }
    for (const QString &line : all) {
        const int width = metrics.horizontalAdvance(line);
        int left = area.left();
        if (alignment & Qt::AlignRight) {
            left = area.right() + 1 - width;
        } else if (alignment & Qt::AlignHCenter) {
            left = area.left() + (area.width() - width) / 2;
        }
        painter.drawText(QPoint(left, top + lines.ascent), line);
        top += lines.pitch;
    }
}

}  // namespace kavrel

// The font every window uses, Tahoma 8.25 pt, and how text in it is laid out: plain
// glyphs (one per character, whole-pixel advances, no ligatures) and lines the distance
// apart the windows were laid out for.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <thread>

class QPainter;
class QRect;

namespace kavrel {

// Starts, on another thread, what the platform must load before the first font can be
// found (on Linux, fontconfig's configuration and caches: some 10 ms), so that it is done
// while the window system starts. Made before the application object; destroyed (which
// waits for the loading) before the first font is asked for.
class FontPreparation {
public:
    FontPreparation();
    ~FontPreparation();
    FontPreparation(const FontPreparation &) = delete;
    FontPreparation &operator=(const FontPreparation &) = delete;

private:
    std::thread worker_;
};

// Registers Debian's Tahoma (from fonts-wine) with the program when the system knows no
// Tahoma, so that text measures as the windows were laid out for. Call once after the
// application object exists.
void registerProgramFont();

QFont programFont();

// Where lines of a font stand: the baseline's distance from a line's top, and the
// distance from one line to the next. Taken from the font's Windows ascent and descent
// (13 px lines for Tahoma at 8 pt, with the baseline 11 px down), never closer than the
// font's own line spacing.
struct LineMetrics {
    int ascent;
    int pitch;
};
LineMetrics lineMetrics(const QFont &font);

// Plain text of one or more lines (CR LF or LF between them) laid out with those metrics:
// the size it needs, and the text drawn into a rectangle with the given alignment.
QSize plainTextSize(const QString &text, const QFont &font);
void drawPlainText(QPainter &painter, const QRect &area, Qt::Alignment alignment,
                   const QString &text);

}  // namespace kavrel

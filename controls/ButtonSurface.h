// The button's persistent picture and the few drawing operations its faces are made of,
// with exact integer pixels: rectangles, lines without their end point, single pixels,
// a centred caption with "&" underlines, and a focus mark that inverts what it covers.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "ColorRef.h"

namespace kavrel {

// A rectangle by its edges: right and bottom lie just outside it.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

class ButtonSurface {
public:
    // Keeps the picture drawn so far in the top left corner; new area gets the colour.
    void resize(int width, int height, ColorRef background);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage &image() const { return image_; }

    // Fills the whole surface.
    void clear(ColorRef colour);

    // The rectangle (x, y, w, h): every pixel, or with frame only its one-pixel border.
    void paintRect(int x, int y, int w, int h, ColorRef colour, bool frame);
    void fill(Box box, ColorRef colour);
    void frame(Box box, ColorRef colour);

    // A line from the start toward the end, the end point itself not painted.
    void line(int x1, int y1, int x2, int y2, ColorRef colour);
    // The same pixels, but the colour also becomes the text colour (a pen shared by both).
    void penLine(int x1, int y1, int x2, int y2, ColorRef colour);
    void pixel(int x, int y, ColorRef colour);

    void setTextColor(ColorRef colour) { textColor_ = colour; }
    ColorRef textColor() const { return textColor_; }

    // The caption centred in the box on one line, in the text colour, clipped to the box.
    void caption(Box box, const QString &text);
    void caption(Box box, const QString &text, ColorRef colour);
    // Size in pixels of the caption as drawn (underline marks not counted).
    QSize captionSize(const QString &text) const;

    // The dotted focus rectangle: inverts every other pixel of the box's border.
    void focusMark(Box box);

    void setFont(const QFont &font);
    const QFont &font() const { return font_; }
    void setBold(bool bold);
    bool bold() const { return font_.bold(); }

private:
    QImage image_;
    QFont font_;
    ColorRef textColor_ = 0;
};

}  // namespace kavrel

/*
 * Builds a button window's shape: the full rectangle minus single corner pixels, removed one by
 * one according to the button type.
 */
#include "ButtonRegion.h"

#include <QPoint>
#include <initializer_list>

namespace kavrel {

QRegion BuildRegion(int buttonType, int width, int height) {
    const int W = width, H = height;
    QRegion region(0, 0, W, H);
    const auto cut = [&region](std::initializer_list<QPoint> points) {
        for (const QPoint &p : points) {
            region -= QRegion(p.x(), p.y(), 1, 1);
        }
    };
    // Type 1 loses its four corner pixels, and types 3 and 4 lose an L of three pixels at each
    // corner. Type 5 loses only the bottom-left and top-right corners. Every other type keeps the
    // full rectangle.
    switch (buttonType) {
        case 1:
            cut({{0, 0}, {0, H - 1}, {W - 1, 0}, {W - 1, H - 1}});
            break;
        case 3:
        case 4:
            cut({{0, 0},
                 {1, 0},
                 {0, 1},
                 {0, H - 1},
                 {1, H - 1},
                 {0, H - 2},
                 {W - 2, 0},
                 {W - 1, 0},
                 {W - 1, 1},
                 {W - 2, H - 1},
                 {W - 1, H - 1},
                 {W - 1, H - 2}});
            break;
        case 5:
            cut({{0, H - 1}, {W - 1, 0}});
            break;
        default:
            break;
    }
    return region;
}

}  // namespace kavrel

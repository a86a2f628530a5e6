// The program's artwork: a pale peach band with the orange three-dimensional "64" on a
// grey disc, a dark line, and an orange field; and the same "64" alone as the icon.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

namespace pictures {

// The two faces the lettering is drawn from. Outlines are taken from these and then
// scaled to fixed boxes, so a substitute face changes letter shapes but never layout.
struct Lettering {
    QFont bold;
    QFont oblique;
};

// Loads DejaVu Sans Bold and Oblique from their files when they are there, else asks
// for the families by name. Needs a QGuiApplication.
Lettering loadLettering();

struct Scene {
    QSize size;
    int bandHeight = 120;
    bool productName = false;
    QColor field;
    // When valid, a one-pixel dark frame drawn around these pixels.
    QRect frame;
};

// The fields of the windows' pictures and of the HTML page's background.
QColor windowField();
QColor pageField();

QImage drawScene(const Scene &scene, const Lettering &lettering);

// The icon picture at edge x edge pixels, transparent around the disc.
QImage drawIcon(int edge, const Lettering &lettering);

}  // namespace pictures

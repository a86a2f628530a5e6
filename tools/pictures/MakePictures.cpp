// Draws every picture and icon the program's windows use and writes them into the source
// tree, the same bytes on every run:
//   make-pictures [SOURCE_DIR]   (default: the current folder)
// writes SOURCE_DIR/resources/pictures/*.jpg and SOURCE_DIR/resources/icons/*.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "Artwork.h"
#include "IcoFile.h"

namespace {

using pictures::Scene;

constexpr int kJpegQuality = 90;
// 96 dots per inch, so the files do not depend on the screen that happens to be there.
constexpr int kDotsPerMeter = 3780;

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%7lld  %s\n", static_cast<long long>(bytes.size()), qPrintable(path));
    return true;
}

QByteArray encode(QImage image, const char *format, int quality) {
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "make-pictures: %s: %s\n", format, qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

bool writeJpeg(const QString &path, const QImage &image) {
    const QByteArray bytes = encode(image, "jpeg", kJpegQuality);
    return !bytes.isEmpty() && writeBytes(path, bytes);
}

bool writePng(const QString &path, const QImage &image) {
    const QByteArray bytes = encode(image, "png", -1);
    return !bytes.isEmpty() && writeBytes(path, bytes);
}

bool makeFolder(const QString &path) {
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "make-pictures: cannot create %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writePictures(const QString &folder, const pictures::Lettering &lettering) {
    if (!makeFolder(folder)) {
        return false;
    }
    const QColor field = pictures::windowField();
    const Scene main{QSize(521, 298), 120, true, field, QRect()};
    const Scene window{QSize(521, 252), 120, false, field, QRect()};
    const Scene about{QSize(521, 298), 120, false, field, QRect()};
    // The browser control sits inside this frame, at (6, 6) and 508 x 192.
    const Scene definition{QSize(521, 252), 120, false, field, QRect(5, 5, 510, 194)};
    const Scene page{QSize(515, 192), 115, false, pictures::pageField(), QRect()};

    bool ok = true;
    ok = writeJpeg(folder + "/main.jpg", pictures::drawScene(main, lettering)) && ok;
    ok = writeJpeg(folder + "/window.jpg", pictures::drawScene(window, lettering)) && ok;
    ok = writeJpeg(folder + "/about.jpg", pictures::drawScene(about, lettering)) && ok;
    ok = writeJpeg(folder + "/definition.jpg", pictures::drawScene(definition, lettering)) && ok;
    ok = writeJpeg(folder + "/page-bg.jpg", pictures::drawScene(page, lettering)) && ok;
    return ok;
}

bool writeIcons(const QString &folder, const pictures::Lettering &lettering) {
    if (!makeFolder(folder)) {
        return false;
    }
    const auto icon = [&lettering](int edge) { return pictures::drawIcon(edge, lettering); };

    bool ok = true;
    // Every size Windows asks for: 16 (lists, title bars) to 256 (Explorer's large icons),
    // the 256-pixel one as PNG, rendered from the scalable icon (tools/render-icons.sh).
    const QImage large256(folder + "/hicolor/256x256/apps/kavrel.png");
    if (large256.isNull()) {
        std::fprintf(stderr, "make-pictures: no hicolor/256x256/apps/kavrel.png to take\n");
        return false;
    }
    const std::vector<pictures::IconImage> large{
        {icon(48), 8},  {icon(32), 8},  {icon(24), 8},  {icon(64), 32},       {icon(48), 32},
        {icon(32), 32}, {icon(24), 32}, {icon(16), 32}, {large256, 32, true},
    };
    ok = writeBytes(folder + "/kavrel.ico", pictures::icoFile(large)) && ok;
    const std::vector<pictures::IconImage> small{{icon(16), 8}, {icon(16), 32}};
    ok = writeBytes(folder + "/kavrel-small.ico", pictures::icoFile(small)) && ok;

    for (const int edge : {16, 24, 32, 48, 64}) {
        const QString size = QString::number(edge);
        const QString apps = folder + "/hicolor/" + size + "x" + size + "/apps";
        ok = makeFolder(apps) && writePng(apps + "/kavrel.png", icon(edge)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char *argv[]) {
    // Drawing needs no screen, but the fonts need an application object. The offscreen
    // platform loads font files on every machine, so the output never depends on which
    // desktop the tool happens to run under.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() > 2) {
        std::fprintf(stderr, "usage: make-pictures [SOURCE_DIR]\n");
        return 2;
    }
    const QString root = args.size() == 2 ? args.at(1) : QDir::currentPath();
    if (!QDir(root + "/resources").exists()) {
        std::fprintf(stderr, "make-pictures: %s has no resources folder\n", qPrintable(root));
        return 2;
    }

    try {
        const pictures::Lettering lettering = pictures::loadLettering();
        // Both sets are written even when one fails, so every problem is reported at once.
        const bool picturesOk = writePictures(root + "/resources/pictures", lettering);
        const bool iconsOk = writeIcons(root + "/resources/icons", lettering);
        return picturesOk && iconsOk ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-pictures: %s\n", e.what());
        return EXIT_FAILURE;
    }
}

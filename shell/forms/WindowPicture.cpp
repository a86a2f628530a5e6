#include "WindowPicture.h"

#include <QMutex>
#include <QString>
#include <algorithm>
#include <future>
#include <map>
#include <string>

namespace kavrel::forms {
namespace {

QImage readPadded(const QString &path) {
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        return {};
    }
    const int w = picture.width();
    const int h = picture.height();
    QImage padded(w + 2, h + 2, QImage::Format_RGB32);
    // Row by row: a painter would blend what is a plain copy.
    for (int y = 0; y < h + 2; ++y) {
        const auto *from =
            reinterpret_cast<const QRgb *>(picture.constScanLine(std::min(y, h - 1)));
        auto *to = reinterpret_cast<QRgb *>(padded.scanLine(y));
        std::copy(from, from + w, to);
        to[w] = to[w + 1] = from[w - 1];
    }
    return padded;
}

// Readings under way, by path; each is taken by the first window that asks for it.
QMutex preloadsMutex;
std::map<std::string, std::future<QImage>> &preloads() {
    static std::map<std::string, std::future<QImage>> running;
    return running;
}

}  // namespace

QImage windowPicture(const char *path) {
    std::future<QImage> reading;
    {
        const QMutexLocker lock(&preloadsMutex);
        if (auto found = preloads().find(path); found != preloads().end()) {
            reading = std::move(found->second);
            preloads().erase(found);
        }
    }
    return reading.valid() ? reading.get() : readPadded(QString::fromUtf8(path));
}

void preloadWindowPicture(const char *path) {
    const QMutexLocker lock(&preloadsMutex);
    if (preloads().count(path) == 0) {
        preloads().emplace(path,
                           std::async(std::launch::async, readPadded, QString::fromUtf8(path)));
    }
}

}  // namespace kavrel::forms

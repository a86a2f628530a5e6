#include "WindowPicture.h"

#include <QMutex>
#include <QPainter>
#include <QString>
#include <future>
#include <map>
#include <string>

namespace kavrel::forms {
namespace {

QImage readPadded(const QString &path) {
    const QImage picture(path);
    if (picture.isNull()) {
        return {};
    }
    QImage padded(picture.width() + 2, picture.height() + 2, QImage::Format_RGB32);
    QPainter painter(&padded);
    painter.drawImage(0, 0, picture);
    const int w = picture.width();
    const int h = picture.height();
    painter.drawImage(QRect(w, 0, 2, h), picture, QRect(w - 1, 0, 1, h));
    painter.drawImage(QRect(0, h, w, 2), picture, QRect(0, h - 1, w, 1));
    painter.fillRect(QRect(w, h, 2, 2), picture.pixelColor(w - 1, h - 1));
    painter.end();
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

#include "ReplacementFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <exception>
#include <filesystem>
#include <system_error>

namespace kavrel::b64 {

ReplacementFile::ReplacementFile(const QString &target) : target_(target) {
    const QFileInfo info(target);
    if (info.isDir() || (info.exists() && isReadOnly(target))) {
        return;
    }
    // A short hidden name next to the target: the rename then stays inside one file
    // system, and a target name near the file system's limit still leaves room for it.
    const QString stem = info.absolutePath() + QLatin1String("/.kavrel-");
    for (int attempt = 0; attempt < 16; ++attempt) {
        const quint64 suffix = QRandomGenerator::global()->generate64();
        const QString name = stem + QString::number(suffix, 36) + QLatin1String(".tmp");
        temporary_.setFileName(name);
        if (temporary_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            return;
        }
        // Forget the name at once: a file that already bears it is not ours to remove.
        temporary_.setFileName(QString());
        if (!QFileInfo::exists(name)) {
            return;  // not a name clash: the folder is missing or not writable
        }
    }
}

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::write(const char *data, std::size_t n) {
    if (!temporary_.isOpen()) {
        return false;
    }
    while (n > 0) {
        const qint64 written = temporary_.write(data, static_cast<qint64>(n));
        if (written <= 0) {
            discard();
            return false;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReplacementFile::commit() {
    if (!temporary_.isOpen()) {
        return false;
    }
    temporary_.close();
    if (temporary_.error() != QFileDevice::NoError) {
        discard();
        return false;
    }
    const QFileInfo target(target_);
    if (target.exists()) {
        if (target.isDir() || isReadOnly(target_) ||
            !temporary_.setPermissions(QFile::permissions(target_))) {
            discard();
            return false;
        }
    }
    std::error_code error;
    try {
        std::filesystem::rename(temporary_.filesystemFileName(),
                                QFile(target_).filesystemFileName(), error);
    } catch (const std::exception &) {
        // A name the file system cannot spell, such as one with a lone surrogate.
        error = std::make_error_code(std::errc::invalid_argument);
    }
    if (error) {
        discard();
        return false;
    }
    temporary_.setFileName(QString());
    return true;
}

void ReplacementFile::discard() {
    temporary_.close();
    if (!temporary_.fileName().isEmpty()) {
        QFile::remove(temporary_.fileName());
        temporary_.setFileName(QString());
    }
}

bool ReplacementFile::isReadOnly(const QString &path) {
    // Only the mode bits count: the user-relative flags say "writable" to root.
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (QFile::permissions(path) & anyWrite) == 0;
}

}  // namespace kavrel::b64

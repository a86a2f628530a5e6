#include "modPATH.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <filesystem>
#include <system_error>

#include "SpaceTrim.h"

namespace modPATH {

bool FileExists(const QString &stPath) {
    if (stPath.isEmpty()) {
        return false;
    }
    std::error_code error;
    try {
        static_cast<void>(std::filesystem::file_size(QFile(stPath).filesystemFileName(), error));
    } catch (const std::exception &) {
        return false;  // a name the file system cannot spell, such as a lone surrogate
    }
    return !error;
}

QString GetFileName(const QString &stPath) {
    // Qt spells paths with "/" on every platform; on Windows that is a separator too.
    const QString path = QDir::toNativeSeparators(stPath);
    const qsizetype cut = path.lastIndexOf(QDir::separator());
    if (cut < 0) {
        return QString();
    }
    return kavrel::b64::trimSpaces(path.mid(cut + 1));
}

}  // namespace modPATH

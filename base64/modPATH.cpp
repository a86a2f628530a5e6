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
    const qsizetype cut = stPath.lastIndexOf(QDir::separator());
    if (cut < 0) {
        return QString();
    }
    return kavrel::b64::trimSpaces(stPath.mid(cut + 1));
}

}  // namespace modPATH

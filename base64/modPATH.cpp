#include "modPATH.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

#include "SpaceTrim.h"

namespace modPATH {

bool FileExists(const QString &stPath) {
    if (stPath.isEmpty()) {
        return false;
    }
    std::error_code error;
    static_cast<void>(std::filesystem::file_size(QFile(stPath).filesystemFileName(), error));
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

#include "OutputNames.h"

#include <QDir>

#include "modPATH.h"

namespace kavrel {

QString encodedFileName(const QString &inputPath) {
    return modPATH::GetFileName(inputPath) + QStringLiteral(".b64");
}

QString decodedOutputPath(const QString &chosenPath) {
    // The same separators GetFileName splits at; the conversion keeps every position.
    const qsizetype nameStart =
        QDir::toNativeSeparators(chosenPath).lastIndexOf(QDir::separator()) + 1;
    QString name = chosenPath.mid(nameStart);
    name.remove(QStringLiteral(".b64"), Qt::CaseInsensitive);
    return chosenPath.left(nameStart) + name;
}

}  // namespace kavrel

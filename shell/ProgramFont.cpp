#include "ProgramFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace kavrel {

void registerProgramFont() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        return;
    }
    const QStringList candidates = {
        QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
        QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
    };
    for (const QString &file : candidates) {
        QFontDatabase::addApplicationFont(file);
    }
}

QFont programFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace kavrel

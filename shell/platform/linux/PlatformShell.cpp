// Linux: the desktop's default handler opens addresses; no URL cache is kept.
#include <QDesktopServices>
#include <QUrl>

#include "PlatformShell.h"

namespace kavrel::platform {

int shellOpen(const QString &target, int) {
    // The window state is the opened program's own choice here.
    const QUrl url = QUrl::fromUserInput(target);
    constexpr int kOpened = 42;     // any value above 32 means success
    constexpr int kNoHandler = 31;  // no program is associated with the target
    return url.isValid() && QDesktopServices::openUrl(url) ? kOpened : kNoHandler;
}

void clearCachedUrl(const QString &) {}

}  // namespace kavrel::platform

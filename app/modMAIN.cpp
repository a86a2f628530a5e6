#include "modMAIN.h"

#include <QApplication>
#include <QDir>

#include "ProductInfo.h"
#include "ProgramFont.h"
#include "SingleInstance.h"
#include "StartAction.h"
#include "frmMAIN.h"
#include "modFIREWALL.h"
#include "platform/PlatformProcess.h"

namespace kavrel {

QString withTrailingSeparator(const QString &folder) {
    const QChar separator = QDir::separator();
    return folder.endsWith(separator) ? folder : folder + separator;
}

QString AppPath() {
    return withTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString ExecutablePath() {
    return AppPath() + platform::executableName();
}

int KavrelMain(int argc, char *argv[]) {
    SingleInstance instance;
    if (!instance.acquire()) {
        return 0;
    }
    const StartAction action = startActionFor(platform::argumentText(argc, argv));
    if (action != StartAction::ShowMainWindow) {
        // A switch run needs no display: it shows nothing and prints nothing.
        int qtArgc = 1;  // Qt sees the program's name only: the rest is ours
        QCoreApplication core(qtArgc, argv);
        if (action == StartAction::AddFirewallException) {
            modFIREWALL::AddFirewallException(product::fileDescription().toStdU16String(),
                                              ExecutablePath().toStdU16String());
        } else {
            modFIREWALL::RemoveFirewallException(ExecutablePath().toStdU16String());
        }
        return 0;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    registerProgramFont();
    frmMAIN main;
    main.show();
    return QApplication::exec();
}

}  // namespace kavrel

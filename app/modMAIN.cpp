#include "modMAIN.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "AccessibilityBus.h"
#include "FileEndpoints.h"
#include "ProductInfo.h"
#include "ProgramFont.h"
#include "QuickEnd.h"
#include "RunSettingsFolder.h"
#include "SingleInstance.h"
#include "StartAction.h"
#include "frmMAIN.h"
#include "modFIREWALL.h"
#include "platform/PlatformProcess.h"

namespace kavrel {
namespace {

// Without a display Qt ends the start with a fatal message and a core dump. The program
// ends instead with one line and status 1, as a desktop tool started where there is no
// desktop should; what Qt says while it starts is held back until it has started.
bool startingWindowSystem = false;
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void windowSystemStartMessages(QtMsgType type, const QMessageLogContext &context,
                               const QString &message) {
    if (!startingWindowSystem) {
        previousHandler(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs("kavrelapp: no display: the window system cannot be reached\n", stderr);
        quickEnd(1);
    }
    heldMessages.emplace_back(type, message);
}

}  // namespace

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
    switch (instance.acquire()) {
        case SingleInstance::Start::Acquired:
            break;
        case SingleInstance::Start::Running:
            return 0;
        case SingleInstance::Start::NoOwnFolder:
            // Without a lock of its own the program could not tell a second copy.
            std::fputs("kavrelapp: no folder of this user's own for the single-instance lock\n",
                       stderr);
            return 1;
    }
    const StartAction action = startActionFor(platform::argumentText(argc, argv));
    if (action != StartAction::ShowMainWindow) {
        // A switch run needs no display: it shows nothing and prints nothing; its exit
        // status says whether the firewall took the change (an installer or script reads
        // it: without administrator rights, or without a firewall, it did not).
        int qtArgc = 1;  // Qt sees the program's name only: the rest is ours
        QCoreApplication core(qtArgc, argv);
        const bool done =
            action == StartAction::AddFirewallException
                ? modFIREWALL::AddFirewallException(product::fileDescription().toStdU16String(),
                                                    ExecutablePath().toStdU16String())
                : modFIREWALL::RemoveFirewallException(ExecutablePath().toStdU16String());
        return done ? 0 : 1;
    }
    // The machine description is gathered from the first moment, off the window thread:
    // WMI takes seconds on some systems, and the main window shows without it.
    auto sysInfo = std::make_unique<clsSYSINF>();
    sysInfo->StartGathering();
    int qtArgc = 1;
    // The platform's font set-up runs on the second core while the window system starts.
    std::optional<FontPreparation> fonts(std::in_place);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    startingWindowSystem = true;
    previousHandler = qInstallMessageHandler(windowSystemStartMessages);
    QApplication app(qtArgc, argv);
    // Connected on the second core while the main window is built; drained at the end.
    const AccessibilityBus accessibility;
    startingWindowSystem = false;
    qInstallMessageHandler(previousHandler);
    for (const auto &[type, message] : heldMessages) {
        previousHandler(type, QMessageLogContext(), message);
    }
    heldMessages.clear();
    // Docks and task bars match the windows (class "kavrelapp") to the launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrel"));
    fonts.reset();
    registerProgramFont();
    const RunSettingsFolder settings;
    // A file being converted when the program ends leaves no temporary file behind.
    atQuickEnd(b64::removePendingTemporaryFile);
    frmMAIN main(std::move(sysInfo));
    platform::endWithSession(&main, [&main] { main.Form_Unload(); });
    main.show();
    return QApplication::exec();
}

}  // namespace kavrel

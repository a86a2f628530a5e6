#include "modMAIN.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "ProductInfo.h"
#include "ProgramFont.h"
#include "SingleInstance.h"
#include "StartAction.h"
#include "frmMAIN.h"
#include "modFIREWALL.h"

namespace kavrel {
namespace {

QString executableSuffix() {
#if defined(Q_OS_WIN)
    return QStringLiteral(".exe");
#else
    return QString();
#endif
}

// Everything after the program's own name, as one text.
QString argumentText(const QStringList &arguments) {
    return arguments.mid(1).join(u' ');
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
    return AppPath() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           executableSuffix();
}

int KavrelMain(int argc, char *argv[]) {
    SingleInstance instance;
    if (!instance.acquire()) {
        return 0;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const StartAction action = startActionFor(argumentText(arguments));
    if (action != StartAction::ShowMainWindow) {
        // A switch run needs no display: it shows nothing and prints nothing.
        QCoreApplication core(argc, argv);
        if (action == StartAction::AddFirewallException) {
            modFIREWALL::AddFirewallException(product::fileDescription().toStdU16String(),
                                              ExecutablePath().toStdU16String());
        } else {
            modFIREWALL::RemoveFirewallException(ExecutablePath().toStdU16String());
        }
        return 0;
    }
    QApplication app(argc, argv);
    registerProgramFont();
    frmMAIN main;
    main.show();
    return QApplication::exec();
}

}  // namespace kavrel

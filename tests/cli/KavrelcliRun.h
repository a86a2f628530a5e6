// Runs kavrelcli (and other programs) for the command-line tests: exit status and both
// output streams.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "PlatformText.h"

namespace kavrel::test::cli {

using kavrel::test::streamText;

inline std::string reason(int error) {
    return kavrel::test::systemReason(error);
}

struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs program with args, input on its standard input (then closed), in folder if given.
inline CliRun runProgram(const QString &program, const QStringList &args,
                         const QByteArray &input = {}, const QString &folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, args);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    // Standard error carries only messages; standard output may carry data, kept as it is.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), streamText(process.readAllStandardError())};
}

inline CliRun kavrelcli(const QStringList &args, const QByteArray &input = {},
                        const QString &folder = {}) {
    return runProgram(KAVRELCLI_PATH, args, input, folder);
}

inline QByteArray repeated(const char *text, qsizetype times) {
    return QByteArray(text).repeated(times);
}

}  // namespace kavrel::test::cli

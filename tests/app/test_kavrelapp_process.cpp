// The real kavrelapp started as a user or a script starts it: the firewall switches end
// at once without a window or output; a second copy ends at once. That anything else
// shows the main window is seen on a real desktop (tests/desktop).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>

#include "InstanceHeld.h"

namespace {

class Kavrelapp : public ::testing::Test {
protected:
    // Each test has its own runtime folder, so its lock file is its own (on Windows the
    // lock is the user's mutex in the session).
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("TMP", runtime.path());
        env.insert("TEMP", runtime.path());
        return env;
    }
    void start(QProcess &process, const QStringList &args) const {
        process.setProcessEnvironment(environment());
        process.start(KAVRELAPP_PATH, args);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Starts the first copy and waits until it holds the single-instance lock.
    void startHolding(QProcess &process) const {
        start(process, {});
        for (int i = 0; i < 200 && !kavrel::test::instanceHeld(runtime.path()); ++i) {
            ASSERT_FALSE(process.waitForFinished(50)) << "the first copy runs";
        }
        ASSERT_TRUE(kavrel::test::instanceHeld(runtime.path()));
    }
    // Ends a program that is still running (it shows its main window).
    static void stop(QProcess &process) {
        process.kill();
        process.waitForFinished(10000);
    }
    QTemporaryDir runtime;
};

TEST_F(Kavrelapp, SwitchesEndAtOnceSilently) {
    for (const QStringList &args :
         {QStringList{"-fadd"}, QStringList{"-FRem"}, QStringList{"-FADD"}}) {
        QProcess process;
        start(process, args);
        ASSERT_TRUE(process.waitForFinished(10000)) << args.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // The status is the firewall's answer: 1 where there is no firewall of that kind
        // (Linux), on Windows whatever it said (Wine's takes every change).
        if (QSysInfo::productType() == QLatin1String("windows")) {
            EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1)
                << args.join(' ').toStdString() << ": " << process.exitCode();
        } else {
            EXPECT_EQ(process.exitCode(), 1) << args.join(' ').toStdString();
        }
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(process.readAllStandardError().isEmpty()) << args.join(' ').toStdString();
    }
}

TEST_F(Kavrelapp, SwitchesPrintNothingWithoutARuntimeFolderEither) {
    QTemporaryDir temp;
    QProcessEnvironment env = environment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", temp.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(KAVRELAPP_PATH, {"-fadd"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), QSysInfo::productType() == QLatin1String("windows") ? 0 : 1)
        << "the firewall's answer (none here on Linux; Wine's takes it)";
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.isEmpty()) << err.data();
}

TEST_F(Kavrelapp, ASecondCopyEndsAtOnceWhateverItIsAsked) {
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startHolding(first));
    for (const QStringList &args : {QStringList{}, QStringList{"-fadd"}}) {
        QProcess second;
        start(second, args);
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(second.readAllStandardError().isEmpty());
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
}

TEST_F(Kavrelapp, AKilledCopyLeavesNothingThatStopsTheNext) {
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startHolding(first));
    stop(first);
    EXPECT_FALSE(kavrel::test::instanceHeld(runtime.path()));
    QProcess next;
    start(next, {});
    EXPECT_FALSE(next.waitForFinished(1500)) << "the next copy ended as if another ran";
    EXPECT_TRUE(kavrel::test::instanceHeld(runtime.path()));
    stop(next);
}

}  // namespace

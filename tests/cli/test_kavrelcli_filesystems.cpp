// kavrelcli where the file system or the process's world is not the usual one: a folder's
// default ACL, FAT through FUSE, a system that refuses fchmod, a mount namespace without
// /proc, root's trusted attributes, and attribute names a terminal would act on. Every
// file, image and mount point is made inside the test's temporary folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "KavrelcliRun.h"
#include "RawAcl.h"
#include "TempDir.h"

using kavrel::test::readAll;
using kavrel::test::TempDir;
using namespace kavrel::test::cli;

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

QByteArray encoded(const QString &path) {
    return QFile::encodeName(path);
}

struct stat statusOf(const QString &path) {
    struct stat info {};
    EXPECT_EQ(::stat(encoded(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// An attribute's value, or "<none: reason>".
std::string attribute(const QString &path, const char *name) {
    char value[512];
    const ssize_t n = ::getxattr(encoded(path).constData(), name, value, sizeof value);
    return n < 0 ? "<none: " + reason(errno) + ">"
                 : std::string(value, static_cast<std::size_t>(n));
}

// The raw form of a POSIX ACL: user::rw- user:12345:rw- group::r-- mask::rw- other::---
std::string aclWithOneUser() {
    return kavrel::test::rawAcl({{0x01, 6}, {0x02, 6, 12345}, {0x04, 4}, {0x10, 6}, {0x20, 0}});
}

class DefaultAcl : public ::testing::TestWithParam<bool> {};

// A new output in a folder with a default ACL gets the permissions a shell's ">" gives a
// new file there, whichever temporary file it was written in; the umask, which a default
// ACL overrides, changes nothing.
TEST_P(DefaultAcl, GivesTheNewOutputWhatAShellGivesANewFile) {
    const bool named = GetParam();
    TempDir dir;
    const QString in = dir.write("in", "abc");
    const QString folder = dir.path("shared");
    ASSERT_EQ(::mkdir(encoded(folder).constData(), 0755), 0);
    const std::string acl = aclWithOneUser();
    if (::setxattr(encoded(folder).constData(), "system.posix_acl_default", acl.data(), acl.size(),
                   0) != 0) {
        GTEST_SKIP() << "this file system keeps no default ACLs: " << reason(errno);
    }
    const CliRun shell =
        runProgram("bash", {"-c", "umask 022 && : > \"$1\"", "shell", folder + "/by-shell"});
    ASSERT_EQ(shell.status, 0) << shell.err.toStdString();

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (named) {
        environment.insert("KAVREL_NAMED_TEMPORARY", "1");
    }
    cli.setProcessEnvironment(environment);
    cli.setChildProcessModifier([] { ::umask(022); });
    cli.start(KAVRELCLI_PATH, {"encode", in, folder + "/out"});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(readAll(folder + "/out"), "YWJj");

    const std::string expected = attribute(folder + "/by-shell", "system.posix_acl_access");
    EXPECT_EQ(expected.size(), acl.size()) << "the shell's file got the default ACL";
    EXPECT_EQ(attribute(folder + "/out", "system.posix_acl_access"), expected);
    EXPECT_EQ(statusOf(folder + "/out").st_mode & 07777,
              statusOf(folder + "/by-shell").st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, DefaultAcl, ::testing::Values(false, true),
                         [](const auto &row) { return row.param ? "Named" : "Unnamed"; });

// Makes fchmod and its kin fail with ENOSYS in this process and what it starts, as on a
// file system that has no modes to change; false when the filter cannot be installed.
bool refuseModeChanges() {
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    constexpr std::uint32_t refuse = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);
    const auto load = [](std::size_t offset) {
        return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
    };
    sock_filter program[] = {
        load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        load(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmodat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 452 /* fchmodat2 */, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, refuse),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

// Whether this machine can run refuseModeChanges: tried in a child of its own.
bool modeChangesCanBeRefused() {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool refused = refuseModeChanges() && ::fchmod(0, 0600) != 0 && errno == ENOSYS;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where fchmod is not implemented, a new output and a replaced one are written all the
// same; the replaced one lets nobody do more than the old file let them.
TEST(NoModeChanges, IsNoReasonToFail) {
    if (!modeChangesCanBeRefused()) {
        GTEST_SKIP() << "a seccomp filter cannot be installed here";
    }
    TempDir dir;
    const QString in = dir.write("in", "abc");
    const QString old = dir.write("old", "old content");
    ASSERT_EQ(::chmod(encoded(old).constData(), 0644), 0);
    for (const bool named : {false, true}) {
        for (const QString &out : {dir.path(named ? "new-named" : "new"), old}) {
            QProcess cli;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("KAVREL_NAMED_TEMPORARY", named ? "1" : "0");
            cli.setProcessEnvironment(environment);
            cli.setChildProcessModifier([] {
                if (!refuseModeChanges()) {
                    ::_exit(99);
                }
            });
            cli.start(KAVRELCLI_PATH, {"encode", in, out});
            ASSERT_TRUE(cli.waitForFinished(60000));
            EXPECT_EQ(cli.exitCode(), 0)
                << out.toStdString() << ": " << cli.readAllStandardError().toStdString();
            EXPECT_EQ(readAll(out), "YWJj") << out.toStdString();
            EXPECT_EQ(statusOf(out).st_mode & 07777 & ~0644u, 0u) << out.toStdString();
        }
    }
    EXPECT_EQ(dir.entries(), QStringList({"in", "new", "new-named", "old"}));
}

// FAT through FUSE keeps no modes, owners or attributes: new files and replaced ones are
// written there as a shell writes them.
TEST(FatThroughFuse, TakesNewAndReplacedOutputs) {
    for (const char *tool : {"fusefat", "mkfs.vfat"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty() &&
            QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin"}).isEmpty()) {
            GTEST_SKIP() << tool << " is not installed (Debian packages fusefat, dosfstools)";
        }
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        GTEST_SKIP() << "/dev/fuse cannot be opened: " << reason(errno);
    }
    TempDir dir;
    const QString image = dir.path("fat.img");
    const QString mount = dir.path("fat");
    ASSERT_EQ(::mkdir(encoded(mount).constData(), 0755), 0);
    const CliRun made = runProgram(
        "bash", {"-c", "PATH=$PATH:/usr/sbin:/sbin; truncate -s 8M \"$1\" && mkfs.vfat \"$1\"",
                 "mkfs", image});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const CliRun mounted = runProgram("fusefat", {"-o", "rw+", image, mount});
    if (mounted.status != 0) {
        GTEST_SKIP() << "fusefat cannot mount here: " << mounted.err.toStdString();
    }
    const QString in = dir.write("in", "abc");
    const QString old = mount + "/old.txt";
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    const CliRun fresh = kavrelcli({"encode", in, mount + "/new.b64"});
    const CliRun replaced = kavrelcli({"encode", in, old});
    const QByteArray freshContent = readAll(mount + "/new.b64");
    const QByteArray replacedContent = readAll(old);
    const QStringList left = QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
    EXPECT_EQ(::umount2(encoded(mount).constData(), MNT_DETACH), 0) << reason(errno);

    EXPECT_EQ(fresh.status, 0) << fresh.err.toStdString();
    EXPECT_EQ(freshContent, "YWJj");
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_EQ(replacedContent, "YWJj");
    EXPECT_EQ(left, QStringList({"new.b64", "old.txt"}));
}

// Runs kavrelcli with args in a mount namespace of its own in which /proc is not mounted.
// Empty with why in skip where such a namespace cannot be made, or where kavrelcli cannot
// run without /proc at all: AddressSanitizer reads its options and its leak check reads
// the process's threads there.
std::optional<CliRun> withoutProc(const QStringList &args, std::string &skip) {
    const CliRun probe = runProgram("unshare", {"-m", "--propagation", "private", "true"});
    if (probe.status != 0) {
        skip = "a mount namespace cannot be made here: " + probe.err.toStdString();
        return std::nullopt;
    }
    const auto run = [](const QStringList &arguments) {
        return runProgram("unshare", QStringList{"-m", "--propagation", "private", "sh", "-c",
                                                 "umount -l /proc && ! test -e /proc/self && "
                                                 "exec \"$@\"",
                                                 "sh", KAVRELCLI_PATH} +
                                         arguments);
    };
    const CliRun version = run({"--version"});
    if (version.status != 0 && version.err.contains("Sanitizer")) {
        skip = "this kavrelcli is built with a sanitizer, which needs /proc";
        return std::nullopt;
    }
    return run(args);
}

// Without /proc an existing file is replaced all the same, and keeps its attributes.
TEST(NoProc, AFileIsStillReplacedWithItsAttributes) {
    TempDir dir;
    const QString in = dir.write("in", "abc");
    const QString out = dir.write("out", "old content");
    if (::setxattr(encoded(out).constData(), "user.origin", "camera", 6, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes: " << reason(errno);
    }
    std::string skip;
    const std::optional<CliRun> run = withoutProc({"encode", in, out}, skip);
    if (!run) {
        GTEST_SKIP() << skip;
    }
    EXPECT_EQ(run->status, 0) << run->err.toStdString();
    EXPECT_EQ(readAll(out), "YWJj");
    EXPECT_EQ(attribute(out, "user.origin"), "camera");
    EXPECT_EQ(dir.entries(), QStringList({"in", "out"}));
}

// Attributes only root can see (trusted.*) are kept when root replaces the file.
TEST(TrustedAttributes, AreKeptWhenRootReplacesTheFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "trusted attributes take root to set and to see";
    }
    TempDir dir;
    const QString in = dir.write("in", "abc");
    const QString out = dir.write("out", "old content");
    if (::setxattr(encoded(out).constData(), "trusted.kavrel", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no trusted attributes: " << reason(errno);
    }
    const CliRun run = kavrelcli({"encode", in, out});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(readAll(out), "YWJj");
    EXPECT_EQ(attribute(out, "trusted.kavrel"), "kept");
}

// An attribute that cannot be carried over is named in the message the way names are
// shown: what a terminal would act on is escaped, and the message stays one line.
TEST(AttributeNames, AreEscapedInMessages) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file its owner cannot read the attributes of takes root to make";
    }
    TempDir dir;
    const QString in = dir.write("in", "abc");
    ASSERT_EQ(::chmod(encoded(dir.path("")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(encoded(in).constData(), 0644), 0);
    const QString out = dir.write("out", "old content");
    const char name[] = "user.\x1b[2J\nx";
    if (::setxattr(encoded(out).constData(), name, "v", 1, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes: " << reason(errno);
    }
    // Writable but not readable for its owner: its attributes cannot be read.
    ASSERT_EQ(::chown(encoded(out).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(encoded(out).constData(), 0200), 0);
    QProcess cli;
    cli.setChildProcessModifier([] {
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
            ::_exit(99);
        }
    });
    cli.start(KAVRELCLI_PATH, {"encode", in, out});
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QByteArray err = cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("cannot keep its extended attribute user.\\x1B[2J\\x0Ax: "))
        << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_FALSE(err.contains('\x1b'));
    EXPECT_EQ(readAll(out), "old content");
}

}  // namespace

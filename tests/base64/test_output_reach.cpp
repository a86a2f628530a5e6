// Where an output name leads and what the replaced file keeps: links judged as the
// kernel's protected_symlinks rule judges them, names of the process's own descriptors
// written in place, extended attributes and ACLs kept, an output that cannot be opened
// refused before any input is read, the reason of each failure, and files whose size says
// nothing (/proc). Every node is made inside a temporary folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FileConversion.h"
#include "RawAcl.h"
#include "ScratchFolder.h"

using namespace kavrel::b64;
using kavrel::test::Folder;

namespace {

constexpr bool kOverwrite = true;
const std::string kInput = "abcdef";
const std::string kEncoded = "YWJjZGVm";
constexpr uid_t kOtherUser = 65534;  // nobody

FileConversion encodeInto(const Folder &folder, const std::string &out) {
    return convertFile(Direction::Encode, Endpoint::file(folder.path("in")), Endpoint::file(out),
                       kOverwrite);
}

// Runs `work` in a child process as another user; true when it succeeded there.
bool asOtherUser(const std::function<bool()> &work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool switched = ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                              ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
        ::_exit(switched && work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The input, a file worth protecting, and "shared": a sticky folder anybody may write to,
// as /tmp is.
void makeSharedFolder(const Folder &folder) {
    folder.write("in", kInput);
    folder.write("victim", "precious");
    ASSERT_EQ(::mkdir(folder.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(folder.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(folder.path("").c_str(), 0755), 0);
}

// Links in the shared folder, made by the caller or by another user.
struct PlantedRow {
    const char *name;
    const char *out;       // relative to the scratch folder
    bool linkByOtherUser;  // the link in the shared folder is someone else's
    FileOutcome outcome;
};

void PrintTo(const PlantedRow &row, std::ostream *os) {
    *os << row.name;
}

class PlantedLinks : public ::testing::TestWithParam<PlantedRow> {};

TEST_P(PlantedLinks, AreFollowedOnlyWhenTheCallerOrTheFolderOwnsThem) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    const PlantedRow &row = GetParam();
    Folder folder;
    makeSharedFolder(folder);
    const std::string link = folder.path("shared/link");
    const std::string target = folder.path("");
    if (row.linkByOtherUser) {
        ASSERT_TRUE(asOtherUser([&] { return ::symlink(target.c_str(), link.c_str()) == 0; }));
    } else {
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    }
    const FileConversion result = encodeInto(folder, folder.path(row.out));
    EXPECT_EQ(result.outcome, row.outcome) << result.reason;
    if (row.outcome == FileOutcome::Written) {
        EXPECT_EQ(folder.read("victim"), kEncoded);
    } else {
        EXPECT_EQ(folder.read("victim"), "precious");
        EXPECT_NE(result.reason.find("another user"), std::string::npos) << result.reason;
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in", "shared", "victim"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedLinks,
    ::testing::Values(PlantedRow{"another user's link on the way", "shared/link/victim", true,
                                 FileOutcome::CannotReplace},
                      PlantedRow{"the caller's own link on the way", "shared/link/victim", false,
                                 FileOutcome::Written}));

TEST(PlantedLinks, AnotherUsersLinkAtTheEndIsNotFollowedEither) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    Folder folder;
    makeSharedFolder(folder);
    const std::string victim = folder.path("victim");
    const std::string link = folder.path("shared/out");
    const std::string missing = folder.path("shared/new");
    ASSERT_TRUE(asOtherUser([&] {
        return ::symlink(victim.c_str(), link.c_str()) == 0 &&
               ::symlink("../created", missing.c_str()) == 0;
    }));
    EXPECT_EQ(encodeInto(folder, link).outcome, FileOutcome::CannotReplace);
    EXPECT_EQ(encodeInto(folder, missing).outcome, FileOutcome::CannotReplace);
    EXPECT_EQ(folder.read("victim"), "precious");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in", "shared", "victim"}));
    // The same links in a folder that is not shared are followed.
    ASSERT_EQ(::chmod(folder.path("shared").c_str(), 0755), 0);
    EXPECT_EQ(encodeInto(folder, link).outcome, FileOutcome::Written);
    EXPECT_EQ(folder.read("victim"), kEncoded);
}

// A file or FIFO that another user made first in a shared sticky folder is not written,
// wherever the kernel's protected_regular and protected_fifos settings stand; the
// caller's own, and the same nodes in a folder that is not shared, are.
TEST(PlantedFiles, AnotherUsersFileOrFifoInASharedFolderIsNotWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting a file as another user needs root";
    }
    Folder folder;
    makeSharedFolder(folder);
    const std::string file = folder.path("shared/out.b64");
    const std::string fifo = folder.path("shared/pipe");
    ASSERT_TRUE(asOtherUser([&] {
        ::umask(0);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && ::write(fd, "theirs", 6) == 6 && ::close(fd) == 0 &&
               ::mkfifo(fifo.c_str(), 0666) == 0;
    }));
    for (const std::string &out : {file, fifo}) {
        // Were the FIFO opened, it would wait for a reader: the wait is given up at once.
        const FileConversion result = convertFile(
            Direction::Encode, Endpoint::file(folder.path("in")), Endpoint::file(out), kOverwrite,
            kDefaultBlockBytes, [](std::uint64_t, std::optional<std::uint64_t>) { return false; });
        EXPECT_EQ(result.outcome, FileOutcome::CannotReplace) << out;
        EXPECT_NE(result.reason.find("another user"), std::string::npos) << result.reason;
    }
    EXPECT_EQ(folder.read("shared/out.b64"), "theirs");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser) << "still theirs, not handed back with our data";

    // The caller's own file there is replaced; theirs, once the folder is not shared, too.
    folder.write("shared/mine.b64", "old");
    EXPECT_EQ(encodeInto(folder, folder.path("shared/mine.b64")).outcome, FileOutcome::Written);
    ASSERT_EQ(::chmod(folder.path("shared").c_str(), 0777), 0);
    EXPECT_EQ(encodeInto(folder, file).outcome, FileOutcome::Written);
    EXPECT_EQ(folder.read("shared/out.b64"), kEncoded);
}

// Whether a file may be replaced is judged as the system judges writing it, with the
// caller's effective ids: a folder the caller owns does not make another's read-only
// file theirs to replace.
TEST(Writability, AFileTheCallerMayNotWriteIsNotReplacedInTheirOwnFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another owner needs root to make";
    }
    Folder folder;
    folder.write("in", kInput);
    ASSERT_EQ(::chmod(folder.path("").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.path("theirs").c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.path("theirs").c_str(), kOtherUser, kOtherUser), 0);
    folder.write("theirs/roots.b64", "root's", 0644);
    const std::string out = folder.path("theirs/roots.b64");
    const std::string in = folder.path("in");
    ASSERT_TRUE(asOtherUser([&] {
        const FileConversion result =
            convertFile(Direction::Encode, Endpoint::file(in), Endpoint::file(out), kOverwrite);
        return result.outcome == FileOutcome::CannotReplace &&
               result.reason == std::strerror(EACCES);
    })) << "the folder's owner replaced root's 0644 file";
    EXPECT_EQ(folder.read("theirs/roots.b64"), "root's");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

// Names of this process's descriptors: written through the descriptor, where it points,
// never replaced by rename.
TEST(DescriptorNames, AFileOpenedToAppendKeepsWhatItHeld) {
    Folder folder;
    folder.write("in", kInput);
    folder.write("log", "first\n");
    const struct stat before = folder.status("log");
    const int fd = ::open(folder.path("log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    folder.link(self, "via-link");
    EXPECT_EQ(encodeInto(folder, self).outcome, FileOutcome::Written);
    EXPECT_EQ(encodeInto(folder, folder.path("via-link")).outcome, FileOutcome::Written);
    ::close(fd);
    EXPECT_EQ(folder.read("log"), "first\n" + kEncoded + kEncoded);
    EXPECT_EQ(folder.status("log").st_ino, before.st_ino) << "written in place, not replaced";
    EXPECT_EQ(folder.linkTarget("via-link"), self);
}

TEST(DescriptorNames, APipeGetsTheTextAndAnUnlinkedFileGetsNoNewName) {
    Folder folder;
    folder.write("in", kInput);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(encodeInto(folder, "/proc/self/fd/" + std::to_string(ends[1])).outcome,
              FileOutcome::Written);
    ::close(ends[1]);
    char received[64] = {};
    EXPECT_EQ(::read(ends[0], received, sizeof received), static_cast<ssize_t>(kEncoded.size()));
    ::close(ends[0]);
    EXPECT_EQ(std::string(received), kEncoded);

    const int fd = ::open(folder.path("gone").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink(folder.path("gone").c_str()), 0);
    EXPECT_EQ(encodeInto(folder, "/proc/self/fd/" + std::to_string(fd)).outcome,
              FileOutcome::Written);
    char back[64] = {};
    EXPECT_EQ(::pread(fd, back, sizeof back, 0), static_cast<ssize_t>(kEncoded.size()));
    ::close(fd);
    EXPECT_EQ(std::string(back), kEncoded);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in"})) << "no 'gone (deleted)'";
}

// The raw form of a POSIX ACL: user::rw- user:nobody:--- group::r-- mask::r-- other::---
std::string aclDenyingNobody() {
    return kavrel::test::rawAcl(
        {{0x01, 6}, {0x02, 0, kOtherUser}, {0x04, 4}, {0x10, 4}, {0x20, 0}});
}

std::string attribute(const std::string &path, const char *name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(n));
}

TEST(ReplacedFile, KeepsItsAclAndExtendedAttributes) {
    Folder folder;
    folder.write("in", kInput);
    folder.write("out", "old", 0640);
    const std::string out = folder.path("out");
    const std::string acl = aclDenyingNobody();
    if (::setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(out.c_str(), "user.origin", "camera", 6, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no ACLs or user attributes: "
                     << std::strerror(errno);
    }
    EXPECT_EQ(encodeInto(folder, out).outcome, FileOutcome::Written);
    EXPECT_EQ(folder.read("out"), kEncoded);
    EXPECT_EQ(attribute(out, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(out, "user.origin"), "camera");
    EXPECT_EQ(folder.status("out").st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in", "out"}));
}

TEST(ReplacedFile, StaysWhenItsAttributesCannotBeCarriedOver) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing the folder to another user needs root";
    }
    Folder folder;
    folder.write("in", kInput, 0644);
    ASSERT_EQ(::chmod(folder.path("").c_str(), 0777), 0);
    // Writable but not readable for its owner: its user attributes cannot be read.
    folder.write("out", "old", 0644);
    const std::string out = folder.path("out");
    if (::setxattr(out.c_str(), "user.origin", "camera", 6, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
    }
    ASSERT_EQ(::chown(out.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(out.c_str(), 0200), 0);
    const std::string in = folder.path("in");
    EXPECT_TRUE(asOtherUser([&] {
        const FileConversion result =
            convertFile(Direction::Encode, Endpoint::file(in), Endpoint::file(out), kOverwrite);
        return result.outcome == FileOutcome::CannotReplace &&
               result.reason.find("user.origin") != std::string::npos;
    }));
    EXPECT_EQ(folder.read("out"), "old");
    EXPECT_EQ(attribute(out, "user.origin"), "camera");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in", "out"}));
}

// An output that cannot be opened ends the call before the input is read: an endless
// input would otherwise never let it end. The pipe here never ends; its bytes stay unread.
TEST(UnopenableOutput, FailsBeforeReadingTheInput) {
    Folder folder;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "abcdef", 6), 6);
    ASSERT_EQ(::mkdir(folder.path("folder").c_str(), 0755), 0);
    const Endpoint in = Endpoint::file("/proc/self/fd/" + std::to_string(ends[0]));
    for (const std::string &out : {folder.path("missing/out"), folder.path("folder")}) {
        const FileConversion result =
            convertFile(Direction::Encode, in, Endpoint::file(out), kOverwrite);
        EXPECT_EQ(result.outcome, FileOutcome::CannotReplace) << out;
        int unread = 0;
        ASSERT_EQ(::ioctl(ends[0], FIONREAD, &unread), 0);
        EXPECT_EQ(unread, 6) << out;
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

struct ReasonRow {
    const char *name;
    std::function<std::string(const Folder &)> make;  // makes the output, returns its name
    const char *reason;
};

void PrintTo(const ReasonRow &row, std::ostream *os) {
    *os << row.name;
}

class FailureReasons : public ::testing::TestWithParam<ReasonRow> {};

TEST_P(FailureReasons, AreTheSystemsOwn) {
    Folder folder;
    folder.write("in", kInput);
    const std::string out = GetParam().make(folder);
    if (out.empty()) {
        GTEST_SKIP() << "the node cannot be made here";
    }
    const FileConversion result = encodeInto(folder, out);
    EXPECT_NE(result.outcome, FileOutcome::Written);
    EXPECT_EQ(result.reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureReasons,
    ::testing::Values(ReasonRow{"missing folder",
                                [](const Folder &f) { return f.path("none/out"); },
                                "No such file or directory"},
                      ReasonRow{"a folder",
                                [](const Folder &f) {
                                    ::mkdir(f.path("dir").c_str(), 0755);
                                    return f.path("dir");
                                },
                                "Is a directory"},
                      ReasonRow{"a read-only file",
                                [](const Folder &f) {
                                    f.write("ro", "old", 0444);
                                    return f.path("ro");
                                },
                                "Permission denied"},
                      ReasonRow{"a socket",
                                [](const Folder &f) {
                                    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                    sockaddr_un address{};
                                    address.sun_family = AF_UNIX;
                                    const std::string name = f.path("sock");
                                    if (name.size() >= sizeof address.sun_path) {
                                        return std::string();
                                    }
                                    std::strcpy(address.sun_path, name.c_str());
                                    const bool bound =
                                        ::bind(s, reinterpret_cast<const sockaddr *>(&address),
                                               sizeof address) == 0;
                                    ::close(s);
                                    return bound ? name : std::string();
                                },
                                "No such device or address"},
                      ReasonRow{"a full device",
                                [](const Folder &f) {
                                    // The device numbers of /dev/full, on a node of our own.
                                    const bool made = ::mknod(f.path("full").c_str(),
                                                              S_IFCHR | 0666, makedev(1, 7)) == 0;
                                    return made ? f.path("full") : std::string();
                                },
                                "No space left on device"},
                      ReasonRow{"a name ending in a slash",
                                [](const Folder &f) {
                                    f.write("plain", "old");
                                    return f.path("plain") + "/";
                                },
                                "Not a directory"}));

TEST(FailureReasons, AnUnreadableInputSaysWhy) {
    Folder folder;
    const FileConversion result =
        convertFile(Direction::Encode, Endpoint::file(folder.path("missing")),
                    Endpoint::file(folder.path("out")), kOverwrite);
    EXPECT_EQ(result.outcome, FileOutcome::CannotRead);
    EXPECT_EQ(result.reason, "No such file or directory");
}

// /proc says 0 bytes for a file that reads as many; it is read to its end, as a pipe is.
TEST(SizelessFiles, AreReadToTheirEnd) {
    Folder folder;
    ASSERT_EQ(convertFile(Direction::Encode, Endpoint::file("/proc/self/status"),
                          Endpoint::file(folder.path("status.b64")), kOverwrite)
                  .outcome,
              FileOutcome::Written);
    ASSERT_EQ(convertFile(Direction::Decode, Endpoint::file(folder.path("status.b64")),
                          Endpoint::file(folder.path("status")), kOverwrite)
                  .outcome,
              FileOutcome::Written);
    const std::string status = folder.read("status");
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}

}  // namespace

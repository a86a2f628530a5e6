// POSIX: plain file descriptors. A replaced output is written into an unnamed temporary
// file (O_TMPFILE) that gets a name only when it is published, so even a killed process
// leaves nothing behind; where the file system has none, into a named one that only the
// owner can open, removed on failure and, by the command-line tool, on a signal that ends
// it.
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "Descriptor_posix.h"
#include "FileAttributes_posix.h"
#include "FileEndpoints.h"
#include "OutputPath_posix.h"
#include "PendingTemporary_posix.h"
#include "SystemReason_posix.h"

namespace kavrel::b64 {
namespace {

using posix::Descriptor;

using posix::systemReason;

// How long a wait for the other end of a FIFO goes on before it asks whether to go on.
constexpr int kWaitSliceMs = 50;

// Writes everything or fails with the system's reason.
bool writeAll(int fd, const char *data, std::size_t n, FailureReason &failure) {
    while (n > 0) {
        const ssize_t written = ::write(fd, data, n);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            failure.setFailure(systemReason(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

// Mode bits only: the user-relative checks say "writable" to root.
bool hasWriteBit(const struct stat &st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Files whose size says nothing of what reading them gives (/proc, /sys): read to the end.
bool sizeIsMeaningless(int fd, const struct stat &st) {
    struct statfs fs {};
    if (st.st_size == 0 || ::fstatfs(fd, &fs) != 0) {
        return true;
    }
    switch (fs.f_type) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

std::string temporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".kavrel-%016llx.tmp",
                  static_cast<unsigned long long>(random()));
    return name;
}

class DescriptorInput final : public InputFile {
public:
    DescriptorInput(int fd, bool owned, std::optional<std::uint64_t> length)
        : fd_(fd), owned_(owned), length_(length) {}
    ~DescriptorInput() override {
        if (owned_) {
            ::close(fd_);
        }
    }
    DescriptorInput(const DescriptorInput &) = delete;
    DescriptorInput &operator=(const DescriptorInput &) = delete;

    std::optional<std::uint64_t> length() const override { return length_; }

    std::int64_t read(char *buffer, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, n);
            if (got >= 0) {
                return got;
            }
            if (errno != EINTR) {
                setFailure(systemReason(errno));
                return -1;
            }
        }
    }

private:
    int fd_;
    bool owned_;
    std::optional<std::uint64_t> length_;
};

// A device, a pipe, standard output or another descriptor of ours: written as the bytes
// come, at the descriptor's own offset and with its own flags (appending where it was
// opened to append).
class InPlaceOutput final : public OutputFile {
public:
    InPlaceOutput(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~InPlaceOutput() override {
        if (owned_) {
            ::close(fd_);
        }
    }
    InPlaceOutput(const InPlaceOutput &) = delete;
    InPlaceOutput &operator=(const InPlaceOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(fd_, data, n, *this);
        return !failed_;
    }

    bool inPlace() const override { return true; }

    // The bytes went out as they were written: there is nothing to make durable.
    bool prepare() override { return !failed_; }

    bool publish() override {
        if (owned_) {
            owned_ = false;
            if (::close(fd_) != 0 && !failed_) {
                setFailure(systemReason(errno));
                failed_ = true;
            }
        }
        return !failed_;
    }

private:
    int fd_;
    bool owned_;
    bool failed_ = false;
};

// A regular file, replaced whole at commit, or a name not yet taken.
class ReplacingOutput final : public OutputFile {
public:
    static std::unique_ptr<OutputFile> open(posix::OutputPath path, std::string &why) {
        std::unique_ptr<ReplacingOutput> output(new ReplacingOutput(std::move(path)));
        if (!output->createTemporary()) {
            why = output->failure();
            return nullptr;
        }
        return output;
    }

    ~ReplacingOutput() override {
        temporary_.reset();
        if (!temporaryName_.empty()) {
            ::unlinkat(path_.folder.get(), temporaryName_.c_str(), 0);
            posix::clearPendingTemporary();
        }
    }
    ReplacingOutput(const ReplacingOutput &) = delete;
    ReplacingOutput &operator=(const ReplacingOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(temporary_.get(), data, n, *this);
        return !failed_;
    }

    bool prepare() override {
        if (failed_ || !stillReplaceable() || !takeOverModeAndOwner() || !keepAttributes()) {
            return false;
        }
        // After a crash the name must lead to the old content or to the whole new one.
        if (existing() && ::fdatasync(temporary_.get()) != 0) {
            return fail(systemReason(errno));
        }
        prepared_ = true;
        return true;
    }

    bool publish() override {
        if (published_) {
            return true;
        }
        // The target is looked at again: the durable write and whoever was asked in
        // between may have taken a while.
        if (!prepared_ || failed_ || !stillReplaceable()) {
            return false;
        }
        published_ = temporaryName_.empty() ? linkUnnamed() : renameNamed();
        return published_;
    }

private:
    explicit ReplacingOutput(posix::OutputPath path) : path_(std::move(path)) {}

    bool existing() const { return path_.existing.valid(); }
    int folder() const { return path_.folder.get(); }

    bool fail(const std::string &why) {
        setFailure(why);
        return false;
    }

    bool createTemporary() {
        const char *forced = std::getenv("KAVREL_NAMED_TEMPORARY");
        const bool unnamed = (forced == nullptr || std::strcmp(forced, "1") != 0) &&
                             ::access("/proc/self/fd", X_OK) == 0;
        if (unnamed) {
            // Nobody can open a file without a name; a new one gets the mode a newly
            // created file gets, an existing one's mode is copied at commit.
            temporary_.reset(::openat(folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                      existing() ? 0600 : 0666));
            if (temporary_.valid()) {
                return true;
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return fail(systemReason(errno));
            }
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryName();
            // Known to the signal handler before it exists: no moment when it could stay.
            posix::setPendingTemporary(folder(), name.c_str());
            // A new file is created as a shell's ">" creates it: the folder's default ACL or
            // the umask decide its permissions, there and then. A replacement is the
            // owner's alone until the old file's mode and ACL are copied at commit.
            temporary_.reset(::openat(folder(), name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                      existing() ? 0600 : 0666));
            if (temporary_.valid()) {
                temporaryName_ = name;
                return true;
            }
            posix::clearPendingTemporary();
            if (errno != EEXIST) {
                return fail(systemReason(errno));
            }
        }
        return fail(systemReason(EEXIST));
    }

    // The target may have changed while the conversion ran: a folder or a read-only
    // file there now is not replaced.
    bool stillReplaceable() {
        struct stat st {};
        if (::fstatat(folder(), path_.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT || fail(systemReason(errno));
        }
        if (S_ISDIR(st.st_mode)) {
            return fail(systemReason(EISDIR));
        }
        return (S_ISREG(st.st_mode) && hasWriteBit(st)) || fail(systemReason(EACCES));
    }

    bool takeOverModeAndOwner() {
        if (!existing()) {
            return true;  // created with the mode a new file gets
        }
        const struct stat &old = path_.status;
        // The owner where the caller may set it (root), else the group (one the user is
        // in); where neither may be set, the new file keeps the caller's own, as any file
        // they write does. Then the mode, which a change of owner may have cleared bits of.
        [[maybe_unused]] const bool ownerKept =
            ::fchown(temporary_.get(), old.st_uid, old.st_gid) == 0 ||
            ::fchown(temporary_.get(), static_cast<uid_t>(-1), old.st_gid) == 0;
        if (::fchmod(temporary_.get(), old.st_mode & 07777) == 0) {
            return true;
        }
        // A file system that keeps no modes (FAT through FUSE) refuses to take one. That is
        // no reason to fail while the new file lets nobody do more than the old one let
        // them; it stays as the file system made it.
        const int error = errno;
        struct stat made {};
        const bool noBroader = ::fstat(temporary_.get(), &made) == 0 &&
                               (made.st_mode & 07777 & ~(old.st_mode & 07777)) == 0;
        return noBroader || fail(systemReason(error));
    }

    // After the mode: an ACL sets the group bits again as its mask.
    bool keepAttributes() {
        std::string why;
        return !existing() ||
               posix::copyExtendedAttributes({path_.existing.get(), folder(), path_.leaf},
                                             temporary_.get(), why) ||
               fail(why);
    }

    bool linkUnnamed() {
        const std::string self = "/proc/self/fd/" + std::to_string(temporary_.get());
        // A new file takes its name directly: no moment with a second name.
        if (!existing() && ::linkat(AT_FDCWD, self.c_str(), folder(), path_.leaf.c_str(),
                                    AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryName();
            // Registered before the link exists, so that a signal between the link and
            // the rename removes it too. Only SIGKILL in those two calls leaves it.
            posix::setPendingTemporary(folder(), name.c_str());
            if (::linkat(AT_FDCWD, self.c_str(), folder(), name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                posix::clearPendingTemporary();
                if (errno == EEXIST) {
                    continue;
                }
                return fail(systemReason(errno));
            }
            const bool renamed =
                ::renameat(folder(), name.c_str(), folder(), path_.leaf.c_str()) == 0;
            const int error = errno;
            if (!renamed) {
                ::unlinkat(folder(), name.c_str(), 0);
            }
            posix::clearPendingTemporary();
            return renamed || fail(systemReason(error));
        }
        return fail(systemReason(EEXIST));
    }

    bool renameNamed() {
        if (::renameat(folder(), temporaryName_.c_str(), folder(), path_.leaf.c_str()) != 0) {
            return fail(systemReason(errno));
        }
        temporaryName_.clear();
        posix::clearPendingTemporary();
        return true;
    }

    posix::OutputPath path_;
    Descriptor temporary_;
    std::string temporaryName_;  // empty for an unnamed temporary file
    bool failed_ = false;
    bool prepared_ = false;
    bool published_ = false;
};

bool clearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Waits until a FIFO opened for reading without waiting has met a writer: poll calls it
// readable once one wrote, and hung up once one came and went (but not while none has
// come yet). Returns 0, ECANCELED when keepWaiting gave up, or the error.
int waitForWriter(int fd, const KeepWaiting &keepWaiting) {
    for (;;) {
        pollfd end{fd, POLLIN, 0};
        const int ready = ::poll(&end, 1, kWaitSliceMs);
        if (ready > 0) {
            return 0;
        }
        if (ready < 0 && errno != EINTR) {
            return errno;
        }
        if (!keepWaiting()) {
            return ECANCELED;
        }
    }
}

// The device, pipe or socket the name led to, opened anew for writing: exactly the one
// that was looked at.
// A FIFO without a reader is waited for: opened without waiting, which fails with ENXIO
// until a reader comes, again and again while keepWaiting agrees.
std::unique_ptr<OutputFile> reopenInPlace(const posix::OutputPath &path, std::string &why,
                                          const KeepWaiting &keepWaiting) {
    const bool waits = keepWaiting && S_ISFIFO(path.status.st_mode);
    const int flags = O_WRONLY | O_CLOEXEC | (waits ? O_NONBLOCK : 0);
    const std::string self = "/proc/self/fd/" + std::to_string(path.existing.get());
    int fd = -1;
    for (;;) {
        fd = ::open(self.c_str(), flags);
        if (fd < 0 && errno == ENOENT && !path.throughProc) {
            // No /proc here: the name itself, never followed if it became a link meanwhile.
            fd = ::openat(path.folder.get(), path.leaf.c_str(), flags | O_NOFOLLOW);
        }
        if (fd >= 0 || !waits || errno != ENXIO) {
            break;
        }
        ::poll(nullptr, 0, kWaitSliceMs);
        if (!keepWaiting()) {
            why.clear();
            return nullptr;
        }
    }
    if (fd < 0 || (waits && !clearNonBlocking(fd))) {
        why = systemReason(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    return std::make_unique<InPlaceOutput>(fd, true);
}

}  // namespace

std::unique_ptr<InputFile> openInput(const Endpoint &input, std::string &why,
                                     const KeepWaiting &keepWaiting) {
    if (input.standardStream) {
        return std::make_unique<DescriptorInput>(STDIN_FILENO, false, std::nullopt);
    }
    if (input.path.empty()) {
        why = systemReason(ENOENT);
        return nullptr;
    }
    // Whoever may give up does not wait in the open for a FIFO's writer, but below.
    const int fd =
        ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC | (keepWaiting ? O_NONBLOCK : 0));
    if (fd < 0) {
        why = systemReason(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        why = systemReason(S_ISDIR(st.st_mode) ? EISDIR : errno);
        ::close(fd);
        return nullptr;
    }
    if (keepWaiting) {
        int error = S_ISFIFO(st.st_mode) ? waitForWriter(fd, keepWaiting) : 0;
        if (error == 0 && !clearNonBlocking(fd)) {
            error = errno;
        }
        if (error != 0) {
            why = error == ECANCELED ? std::string() : systemReason(error);
            ::close(fd);
            return nullptr;
        }
    }
    // A regular file is read as long as it was when it was opened.
    std::optional<std::uint64_t> length;
    if (S_ISREG(st.st_mode) && !sizeIsMeaningless(fd, st)) {
        length = static_cast<std::uint64_t>(st.st_size);
    }
    return std::make_unique<DescriptorInput>(fd, true, length);
}

bool outputReachable(const Endpoint &output, std::string &why) {
    return output.standardStream || posix::resolveOutputPath(output.path.native(), why).has_value();
}

std::unique_ptr<OutputFile> openOutput(const Endpoint &output, std::string &why,
                                       const KeepWaiting &keepWaiting) {
    if (output.standardStream) {
        return std::make_unique<InPlaceOutput>(STDOUT_FILENO, false);
    }
    std::optional<posix::OutputPath> path = posix::resolveOutputPath(output.path.native(), why);
    if (!path) {
        return nullptr;
    }
    if (path->processDescriptor) {
        return std::make_unique<InPlaceOutput>(*path->processDescriptor, false);
    }
    if (!path->existing.valid()) {
        // Not there yet: created, also where a dangling link leads.
        return ReplacingOutput::open(std::move(*path), why);
    }
    const struct stat &st = path->status;
    // A file or FIFO another user put in a shared sticky folder (/tmp) is not written:
    // the output would go to them. A shell's ">" is refused this by the kernel's
    // protected_regular and protected_fifos rules; a replace by rename is not covered.
    if ((S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) && !path->throughProc &&
        posix::plantedInSharedFolder(path->folder.get(), st)) {
        why = "it belongs to another user in a shared sticky folder (such as /tmp)";
        return nullptr;
    }
    if (!hasWriteBit(st)) {
        why = systemReason(EACCES);
        return nullptr;
    }
    // Writable as the system judges it for this process (its effective ids, ACLs), not
    // by the mode bits alone: replacing by rename needs only the folder's permission, and
    // would otherwise take over a file the caller may not write.
    if (S_ISREG(st.st_mode) && !path->throughProc &&
        ::faccessat(path->folder.get(), path->leaf.c_str(), W_OK, AT_EACCESS) != 0) {
        why = systemReason(errno);
        return nullptr;
    }
    if (S_ISREG(st.st_mode)) {
        if (path->throughProc) {
            // Another process's file, or one of ours closed since: it has no folder to
            // be replaced in, and writing over it would not be a replace.
            why = "a file reached through /proc that is not open in this process";
            return nullptr;
        }
        return ReplacingOutput::open(std::move(*path), why);
    }
    // A device or a pipe cannot be replaced: it stays what it is and gets the bytes.
    return reopenInPlace(*path, why, keepWaiting);
}

void guardStandardDescriptors() {
    // Open the wrong way round, so that using it fails with EBADF as a closed one does.
    const int modes[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int placeholder = ::open("/dev/null", modes[fd] | O_CLOEXEC);
            if (placeholder >= 0 && placeholder != fd) {
                ::dup2(placeholder, fd);
                ::close(placeholder);
            }
        }
    }
}

}  // namespace kavrel::b64

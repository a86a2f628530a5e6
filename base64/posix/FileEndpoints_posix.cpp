// POSIX: plain file descriptors. A replaced output is written into an unnamed temporary
// file (O_TMPFILE) that gets a name only at commit, so even a killed process leaves
// nothing behind; where the file system has none, into a named one that only the owner
// can open, removed on failure and, by the command-line tool, on a termination signal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "FileEndpoints.h"

namespace kavrel::b64 {
namespace {

namespace fs = std::filesystem;

// Links are followed this many times at most, as the kernel does.
constexpr int kMaxLinks = 40;

// The named temporary file being written, for removal from a signal handler: a fixed
// buffer and a flag, the only state such a handler may touch.
std::array<char, 4096> pendingName{};
volatile std::sig_atomic_t pendingSet = 0;

void setPending(const fs::path &name) {
    const std::string &text = name.native();
    if (text.size() >= pendingName.size()) {
        return;
    }
    pendingSet = 0;
    std::memcpy(pendingName.data(), text.c_str(), text.size() + 1);
    pendingSet = 1;
}

void clearPending() {
    pendingSet = 0;
}

void closeQuietly(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

bool writeAll(int fd, const char *data, std::size_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, data, n);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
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

// The file a name leads to once every symbolic link on the way is followed; the name
// itself when it is no link or does not exist yet. None for a loop or an unreadable link.
std::optional<fs::path> followLinks(fs::path name) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            return errno == ENOENT ? std::optional<fs::path>(name) : std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            return name;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        const fs::path next(target);
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return std::nullopt;
}

// The mode a newly created file gets: 0666 less the process's umask, read without
// changing it where the system tells it.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(0666 & ~std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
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
            closeQuietly(fd_);
        }
    }
    DescriptorInput(const DescriptorInput &) = delete;
    DescriptorInput &operator=(const DescriptorInput &) = delete;

    std::optional<std::uint64_t> length() const override { return length_; }

    std::int64_t read(char *buffer, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, n);
            if (got >= 0 || errno != EINTR) {
                return got;
            }
        }
    }

private:
    int fd_;
    bool owned_;
    std::optional<std::uint64_t> length_;
};

// A device, a pipe or standard output: written as the bytes come.
class InPlaceOutput final : public OutputFile {
public:
    InPlaceOutput(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~InPlaceOutput() override {
        if (owned_) {
            closeQuietly(fd_);
        }
    }
    InPlaceOutput(const InPlaceOutput &) = delete;
    InPlaceOutput &operator=(const InPlaceOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(fd_, data, n);
        return !failed_;
    }

    bool commit() override {
        if (owned_) {
            failed_ = ::close(fd_) != 0 || failed_;
            owned_ = false;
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
    static std::unique_ptr<OutputFile> open(const fs::path &target,
                                            const std::optional<struct stat> &existing) {
        fs::path folder = target.parent_path();
        if (folder.empty()) {
            folder = ".";
        }
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            return nullptr;
        }
        std::unique_ptr<ReplacingOutput> output(
            new ReplacingOutput(dir, folder, target.filename(), existing));
        return output->createTemporary() ? std::move(output) : nullptr;
    }

    ~ReplacingOutput() override {
        closeQuietly(temporary_);
        if (!temporaryName_.empty()) {
            ::unlinkat(dir_, temporaryName_.c_str(), 0);
            clearPending();
        }
        closeQuietly(dir_);
    }
    ReplacingOutput(const ReplacingOutput &) = delete;
    ReplacingOutput &operator=(const ReplacingOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(temporary_, data, n);
        return !failed_;
    }

    bool commit() override {
        if (failed_ || !stillReplaceable() || !takeOverModeAndOwner()) {
            return false;
        }
        // After a crash the name must lead to the old content or to the whole new one.
        if (existing_ && ::fdatasync(temporary_) != 0) {
            return false;
        }
        return temporaryName_.empty() ? linkUnnamed() : renameNamed();
    }

private:
    ReplacingOutput(int dir, fs::path folder, fs::path leaf, std::optional<struct stat> existing)
        : dir_(dir), folder_(std::move(folder)), leaf_(std::move(leaf)), existing_(existing) {}

    bool createTemporary() {
        const char *forced = std::getenv("KAVREL_NAMED_TEMPORARY");
        const bool unnamed = (forced == nullptr || std::strcmp(forced, "1") != 0) &&
                             ::access("/proc/self/fd", X_OK) == 0;
        if (unnamed) {
            // Nobody can open a file without a name; a new one gets the mode a newly
            // created file gets, an existing one's mode is copied at commit.
            temporary_ =
                ::openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, existing_ ? 0600 : 0666);
            if (temporary_ >= 0) {
                return true;
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return false;
            }
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryName();
            temporary_ =
                ::openat(dir_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (temporary_ >= 0) {
                temporaryName_ = name;
                setPending(folder_ / name);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    // The target may have changed while the conversion ran: a folder or a read-only
    // file there now is not replaced.
    bool stillReplaceable() const {
        struct stat st {};
        if (::fstatat(dir_, leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT;
        }
        return S_ISREG(st.st_mode) && hasWriteBit(st);
    }

    bool takeOverModeAndOwner() {
        if (!existing_) {
            return !temporaryName_.empty() ? ::fchmod(temporary_, newFileMode()) == 0 : true;
        }
        // The owner where the caller may set it (root, or a group the user is in), then
        // the mode, which a change of owner may have cleared bits of.
        if (::fchown(temporary_, existing_->st_uid, existing_->st_gid) != 0) {
            (void)::fchown(temporary_, static_cast<uid_t>(-1), existing_->st_gid);
        }
        return ::fchmod(temporary_, existing_->st_mode & 07777) == 0;
    }

    bool linkUnnamed() {
        const std::string self = "/proc/self/fd/" + std::to_string(temporary_);
        // A new file takes its name directly: no moment with a second name.
        if (!existing_ &&
            ::linkat(AT_FDCWD, self.c_str(), dir_, leaf_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryName();
            if (::linkat(AT_FDCWD, self.c_str(), dir_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST) {
                    continue;
                }
                return false;
            }
            if (::renameat(dir_, name.c_str(), dir_, leaf_.c_str()) != 0) {
                ::unlinkat(dir_, name.c_str(), 0);
                return false;
            }
            return true;
        }
        return false;
    }

    bool renameNamed() {
        if (::renameat(dir_, temporaryName_.c_str(), dir_, leaf_.c_str()) != 0) {
            return false;
        }
        temporaryName_.clear();
        clearPending();
        return true;
    }

    int dir_;
    fs::path folder_;
    fs::path leaf_;
    std::optional<struct stat> existing_;
    int temporary_ = -1;
    std::string temporaryName_;  // empty for an unnamed temporary file
    bool failed_ = false;
};

// Installed with SA_RESETHAND: raising the signal again ends the process as it would have.
void removeOnSignal(int signal) {
    removePendingTemporaryFile();
    std::raise(signal);
}

}  // namespace

std::unique_ptr<InputFile> openInput(const Endpoint &input) {
    if (input.standardStream) {
        return std::make_unique<DescriptorInput>(STDIN_FILENO, false, std::nullopt);
    }
    if (input.path.empty()) {
        return nullptr;
    }
    const int fd = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // A regular file is read as long as it was when it was opened.
    std::optional<std::uint64_t> length;
    if (S_ISREG(st.st_mode)) {
        length = static_cast<std::uint64_t>(st.st_size);
    }
    return std::make_unique<DescriptorInput>(fd, true, length);
}

std::unique_ptr<OutputFile> openOutput(const Endpoint &output) {
    if (output.standardStream) {
        return std::make_unique<InPlaceOutput>(STDOUT_FILENO, false);
    }
    if (output.path.empty()) {
        return nullptr;
    }
    const std::optional<fs::path> target = followLinks(output.path);
    if (!target) {
        return nullptr;
    }
    struct stat st {};
    if (::stat(target->c_str(), &st) != 0) {
        // Not there yet: created, also where a dangling link leads.
        return errno == ENOENT ? ReplacingOutput::open(*target, std::nullopt) : nullptr;
    }
    if (S_ISDIR(st.st_mode) || !hasWriteBit(st)) {
        return nullptr;
    }
    if (S_ISREG(st.st_mode)) {
        return ReplacingOutput::open(*target, st);
    }
    // A device or a pipe cannot be replaced: it stays what it is and gets the bytes.
    const int fd = ::open(target->c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<InPlaceOutput>(fd, true);
}

void removeTemporaryOnTermination() {
    struct sigaction action {};
    action.sa_handler = removeOnSignal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

void removePendingTemporaryFile() noexcept {
    if (pendingSet != 0) {
        ::unlink(pendingName.data());
        pendingSet = 0;
    }
}

}  // namespace kavrel::b64

/*
 * Resolves an output name one name at a time from O_PATH descriptors, keeping a stack of names
 * still to walk whose back is the next one. Each symbolic link is read through its own descriptor
 * and its target's names are pushed onto the stack, so they are walked before the names that
 * followed the link. Links in /proc are opened by the kernel instead. The result is the folder
 * descriptor and the final name, plus the existing node's descriptor and status when the name
 * already holds something.
 */
#include "OutputPath_posix.h"
#include "SystemReason_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace kavrel::b64::posix {
namespace {

// Links are followed this many times at most, as the kernel does.
constexpr int kMaxLinks = 40;

// The names of a path, last first, for taking from the back.
void pushNames(const std::string &path, std::vector<std::string> &stack) {
    // Empty pieces from repeated or trailing slashes are skipped: "a//b/" gives "a" and "b",
    // pushed as "b" then "a" so that "a" is taken first; `<=` catches a last name with no slash
    // after it.
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) {
            names.push_back(path.substr(at, slash - at));
        }
        at = slash + 1;
    }
    stack.insert(stack.end(), names.rbegin(), names.rend());
}

Descriptor openFolder(int at, const char *name) {
    return Descriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool onProc(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

bool sameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the kernel's fs.protected_symlinks would refuse to follow this link.
bool plantedLink(int folder, const struct stat &link) {
    return plantedInSharedFolder(folder, link);
}

// A target that fills the whole buffer may have been cut short, so it counts as a failure; the
// empty name with the link's own descriptor reads that link.
std::optional<std::string> readLink(int link) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(link, "", target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The descriptor of ours that `name` in `folder` stands for, when `folder` is this
// process's /proc fd folder and the descriptor is still the file the link leads to.
std::optional<int> processDescriptor(int folder, const std::string &name,
                                     const struct stat &reached) {
    // At most nine digits keeps std::stoi within int range, so it cannot throw.
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) {
        return std::nullopt;
    }
    bool ours = false;
    // The folder counts as ours only when it is the same directory, by device and inode, as one of
    // the two fd tables.
    for (const char *table : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat st {};
        ours = ours || (::stat(table, &st) == 0 && sameFile(st, dir));
    }
    const int fd = std::stoi(name);
    struct stat open {};
    // The descriptor must still be open on the very file the kernel's link reached.
    if (!ours || ::fstat(fd, &open) != 0 || !sameFile(open, reached)) {
        return std::nullopt;
    }
    return fd;
}

}  // namespace

std::optional<OutputPath> resolveOutputPath(const std::string &name, std::string &why) {
    const auto fail = [&why](const std::string &reason) {
        why = reason;
        return std::nullopt;
    };
    if (name.empty()) {
        return fail(systemReason(ENOENT));
    }
    // A name that ends in a slash names a folder, which an output never is.
    const bool namesFolder = name.back() == '/';
    // A failed open here is caught at the top of the loop, which reports errno.
    Descriptor folder = openFolder(AT_FDCWD, name.front() == '/' ? "/" : ".");
    std::vector<std::string> names;
    pushNames(name, names);
    int links = 0;
    while (!names.empty()) {
        if (!folder.valid()) {
            return fail(systemReason(errno));
        }
        const std::string next = std::move(names.back());
        names.pop_back();
        const bool last = names.empty();
        // ".." is taken from the folder actually reached, not from the text of the path; a path
        // that ends on either name leads to a folder.
        if (next == "." || next == "..") {
            if (next == "..") {
                folder = openFolder(folder.get(), "..");
            }
            if (last) {
                return fail(systemReason(EISDIR));
            }
            continue;
        }
        // O_NOFOLLOW with O_PATH opens a link itself rather than what it points to.
        Descriptor here(::openat(folder.get(), next.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!here.valid()) {
            // A missing last name, with no trailing slash, is a free name to create: it has no
            // existing descriptor or status.
            if (errno == ENOENT && last && !namesFolder) {
                return OutputPath{std::move(folder), next, {}, {}, false, std::nullopt};
            }
            return fail(systemReason(errno));
        }
        if (::fstat(here.get(), &st) != 0) {
            return fail(systemReason(errno));
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) {
                return fail(systemReason(ELOOP));
            }
            // Checked before the link is read or followed.
            if (plantedLink(folder.get(), st)) {
                return fail(
                    "the way there is another user's link in a shared sticky folder (such as "
                    "/tmp), which is not followed");
            }
            if (onProc(folder.get())) {
                // Only the kernel knows where /proc's links lead: to the open file itself.
                Descriptor reached(::openat(folder.get(), next.c_str(), O_PATH | O_CLOEXEC));
                struct stat target {};
                if (!reached.valid() || ::fstat(reached.get(), &target) != 0) {
                    return fail(systemReason(errno));
                }
                if (S_ISDIR(target.st_mode)) {
                    if (last) {
                        return fail(systemReason(EISDIR));
                    }
                    folder = std::move(reached);
                    continue;
                }
                if (!last) {
                    return fail(systemReason(ENOTDIR));
                }
                OutputPath found{std::move(folder), next, std::move(reached), target, true,
                                 std::nullopt};
                found.processDescriptor = processDescriptor(found.folder.get(), next, target);
                return found;
            }
            const std::optional<std::string> target = readLink(here.get());
            if (!target || target->empty()) {
                return fail(systemReason(target ? ENOENT : errno));
            }
            // An absolute target restarts at the root; a relative one goes on from the folder that
            // holds the link.
            if (target->front() == '/') {
                folder = openFolder(AT_FDCWD, "/");
            }
            pushNames(*target, names);
            continue;
        }
        if (last) {
            if (S_ISDIR(st.st_mode) || namesFolder) {
                return fail(systemReason(S_ISDIR(st.st_mode) ? EISDIR : ENOTDIR));
            }
            return OutputPath{std::move(folder), next, std::move(here), st, false, std::nullopt};
        }
        if (!S_ISDIR(st.st_mode)) {
            return fail(systemReason(ENOTDIR));
        }
        folder = std::move(here);
    }
    // Every name was "." or a link that led to a folder.
    return fail(systemReason(EISDIR));
}

bool plantedInSharedFolder(int folder, const struct stat &node) {
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) {
        return true;
    }
    // Shared means both sticky and world-writable; an fstat failure above counts as planted, so
    // the link is refused.
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return shared && node.st_uid != ::geteuid() && node.st_uid != dir.st_uid;
}

}  // namespace kavrel::b64::posix

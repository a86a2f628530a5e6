#include "FileAttributes_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "Descriptor_posix.h"
#include "PrintableName.h"

namespace kavrel::b64::posix {
namespace {

// A list or a value, read again when it grew between asking its size and reading it.
template <typename Read>
bool readGrowing(std::vector<char> &buffer, Read read) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return false;
        }
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}

// Attributes that belong to the old content, not to the name: file capabilities are
// dropped by the kernel on any write, and the security label is the folder's to give.
bool keptWithTheName(std::string_view name) {
    return name != "security.capability" && name != "security.selinux";
}

// The attributes are read through the node's /proc name, which an O_PATH descriptor
// needs; where /proc is not mounted (a container, a mount namespace without it), through
// the file opened anew for reading, once it is known to be the same file.
class AttributeReader {
public:
    explicit AttributeReader(const AttributeSource &from)
        : procName_("/proc/self/fd/" + std::to_string(from.node)) {
        struct stat seen {};
        if (::stat(procName_.c_str(), &seen) == 0 || errno != ENOENT) {
            return;
        }
        procName_.clear();
        opened_.reset(::openat(from.folder, from.leaf.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat node {};
        if (!opened_.valid()) {
            openError_ = errno;
        } else if (::fstat(opened_.get(), &seen) != 0 || ::fstat(from.node, &node) != 0 ||
                   seen.st_dev != node.st_dev || seen.st_ino != node.st_ino) {
            openError_ = ESTALE;  // replaced meanwhile: not the file that was looked at
        }
    }

    // Why the attributes cannot be read at all, or empty.
    std::string unreadable() const {
        if (openError_ == 0) {
            return {};
        }
        return std::string("/proc is not mounted, and it cannot be opened to read them: ") +
               std::strerror(openError_);
    }

    ssize_t list(char *buffer, std::size_t size) const {
        return procName_.empty() ? ::flistxattr(opened_.get(), buffer, size)
                                 : ::listxattr(procName_.c_str(), buffer, size);
    }
    ssize_t get(const char *name, char *buffer, std::size_t size) const {
        return procName_.empty() ? ::fgetxattr(opened_.get(), name, buffer, size)
                                 : ::getxattr(procName_.c_str(), name, buffer, size);
    }

private:
    std::string procName_;
    Descriptor opened_;
    int openError_ = 0;
};

}  // namespace

bool copyExtendedAttributes(const AttributeSource &from, int to, std::string &why) {
    const AttributeReader reader(from);
    if (const std::string problem = reader.unreadable(); !problem.empty()) {
        why = "cannot read its extended attributes: " + problem;
        return false;
    }
    std::vector<char> names;
    const bool listed = readGrowing(
        names, [&](char *buffer, std::size_t size) { return reader.list(buffer, size); });
    if (!listed) {
        if (errno == ENOTSUP) {
            return true;  // a file system without them: nothing to keep
        }
        why = std::string("cannot read its extended attributes: ") + std::strerror(errno);
        return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (!keptWithTheName(name)) {
            continue;
        }
        const bool read = readGrowing(value, [&](char *buffer, std::size_t size) {
            return reader.get(name.c_str(), buffer, size);
        });
        if (!read || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
            why = "cannot keep its extended attribute " + printable(name) + ": " +
                  std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace kavrel::b64::posix

#include "FileAttributes_posix.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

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

}  // namespace

bool copyExtendedAttributes(int from, int to, std::string &why) {
    // An O_PATH descriptor reads its attributes through its /proc name.
    const std::string source = "/proc/self/fd/" + std::to_string(from);
    std::vector<char> names;
    const bool listed = readGrowing(names, [&](char *buffer, std::size_t size) {
        return ::listxattr(source.c_str(), buffer, size);
    });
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
            return ::getxattr(source.c_str(), name.c_str(), buffer, size);
        });
        if (!read || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
            why = "cannot keep its extended attribute " + name + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace kavrel::b64::posix

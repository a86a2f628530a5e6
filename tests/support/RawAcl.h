// A POSIX ACL in the form the kernel keeps it in system.posix_acl_access and
// system.posix_acl_default: a version, then tag, permissions and id for each entry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kavrel::test {

struct AclEntry {
    std::uint16_t tag;  // 0x01 owner, 0x02 a user, 0x04 group, 0x10 mask, 0x20 other
    std::uint16_t perm;
    std::uint32_t id = 0xFFFFFFFF;  // for a user or group entry
};

inline std::string rawAcl(std::initializer_list<AclEntry> entries) {
    const std::uint32_t version = 2;
    std::string blob(reinterpret_cast<const char *>(&version), sizeof version);
    for (const AclEntry &entry : entries) {
        blob.append(reinterpret_cast<const char *>(&entry.tag), 2);
        blob.append(reinterpret_cast<const char *>(&entry.perm), 2);
        blob.append(reinterpret_cast<const char *>(&entry.id), 4);
    }
    return blob;
}

}  // namespace kavrel::test

// A scratch folder for the file tests, with plain POSIX helpers: names inside it, files
// written with a mode, read back, links, and the folder's entries.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"

namespace kavrel::test {

// Resolves every name under its own `TempDir` and works on it with POSIX calls. Helpers that fail
// report through GoogleTest and return text markers instead of throwing.
class Folder {
public:
    std::string path(const std::string &name) const {
        return dir_.path(QString::fromStdString(name)).toStdString();
    }
    void write(const std::string &name, const std::string &content, mode_t mode = 0644) const {
        // `open`'s mode is reduced by the umask, so `chmod` afterwards sets the exact mode: 0666
        // under umask 022 is created as 0644 and then made 0666.
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        ::close(fd);
        ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);
    }
    std::string read(const std::string &name) const {
        std::string content;
        const int fd = ::open(path(name).c_str(), O_RDONLY);
        if (fd < 0) {
            // A file that cannot be opened reads as "<missing>", so a comparison with the expected
            // content fails with a visible value.
            return "<missing>";
        }
        char buffer[4096];
        ssize_t got = 0;
        // Reads 4096-byte chunks until `read` returns 0 at the end or −1 on an error.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            content.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return content;
    }
    void link(const std::string &target, const std::string &name) const {
        ASSERT_EQ(::symlink(target.c_str(), path(name).c_str()), 0) << name;
    }
    std::string linkTarget(const std::string &name) const {
        char buffer[4096];
        // `readlink` writes no terminating zero, so the string is built from the returned length.
        // A failure, as for a plain file, yields "<not a link>".
        const ssize_t n = ::readlink(path(name).c_str(), buffer, sizeof buffer);
        return n < 0 ? "<not a link>" : std::string(buffer, static_cast<std::size_t>(n));
    }
    struct stat status(const std::string &name) const {
        struct stat st {};
        // `lstat` does not follow links, so a link reports its own type and mode, not its
        // target's. A missing name records a failure and returns a zeroed `stat`.
        EXPECT_EQ(::lstat(path(name).c_str(), &st), 0) << name;
        return st;
    }
    std::vector<std::string> entries(const std::string &sub = "") const {
        std::vector<std::string> names;
        DIR *dir = ::opendir(path(sub).c_str());
        // When `opendir` failed the condition yields null at once, so a missing folder gives an
        // empty list.
        while (const dirent *entry = dir != nullptr ? ::readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (dir != nullptr) {
            ::closedir(dir);
        }
        // Sorted so the result does not depend on `readdir`'s order; "." and ".." are never
        // included.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempDir dir_;
};

}  // namespace kavrel::test

// One owned file descriptor, closed when dropped.
#pragma once

#include <unistd.h>

#include <utility>

namespace kavrel::b64::posix {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    // Moving takes the descriptor and leaves -1 behind, so only one object ever closes it.
    Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership without closing; the caller must then close the returned descriptor.
    int release() { return std::exchange(fd_, -1); }
    // Closes any descriptor held before taking fd, so the old one is never leaked; the default -1
    // leaves nothing held.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace kavrel::b64::posix

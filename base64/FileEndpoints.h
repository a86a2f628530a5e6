// Where a file conversion reads and writes: a file by its name, or the process's standard
// input or output. Plain C++; one implementation per platform, picked by CMake.
//
// An output that is a regular file (or a name not yet taken) gets its new content in a
// temporary file that nobody else can open, and the content takes the output's name only
// when all of it was written: on any failure the old file stays as it was. A symbolic
// link stays a link; the file it leads to is replaced in its own folder. An existing
// output that is not a regular file (a device, a pipe) is written in place, as it comes,
// and so is a name for one of the process's own descriptors (/dev/stdout, /dev/fd/3).
//
// Whatever fails says why in the system's words ("No space left on device").
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kavrel::b64 {

struct Endpoint {
    std::filesystem::path path;   // the name exactly as given, bytes on POSIX
    bool standardStream = false;  // standard input or output instead of a file

    static Endpoint file(std::filesystem::path name) { return {std::move(name), false}; }
    static Endpoint standard() { return {{}, true}; }
};

// Why an open, a read or a write failed, as the system says it; empty while none did.
class FailureReason {
public:
    const std::string &failure() const { return failure_; }
    void setFailure(std::string why) {
        if (failure_.empty()) {
            failure_ = std::move(why);
        }
    }

private:
    std::string failure_;
};

class InputFile : public FailureReason {
public:
    virtual ~InputFile() = default;
    // The bytes to read: a regular file's size when it was opened; none for a stream
    // (a pipe, a device), which is read to its end.
    virtual std::optional<std::uint64_t> length() const = 0;
    // Reads up to n bytes; returns how many, 0 at the end, or -1 when reading failed.
    virtual std::int64_t read(char *buffer, std::size_t n) = 0;
};

class OutputFile : public FailureReason {
public:
    virtual ~OutputFile() = default;
    // Writes all n bytes, or fails; after a failure every later call fails too.
    virtual bool write(const char *data, std::size_t n) = 0;
    // Makes the written content durable, so that only its taking the output's name is
    // left; the old output is still as it was. May take seconds on slow media. Written
    // in place, there is nothing left to do.
    virtual bool prepare() = 0;
    // Puts the prepared content in place (or, written in place, ends it cleanly). Only
    // after a prepare() that succeeded.
    virtual bool publish() = 0;
    // Both steps at once.
    bool commit() { return prepare() && publish(); }
    // Whether the bytes go straight where the name leads (a device, a pipe, a descriptor)
    // instead of replacing a file.
    virtual bool inPlace() const { return false; }
};

// Asked now and then while an open waits for the other end of a pipe (a FIFO without a
// writer, or without a reader); false gives the wait up. Without it the open waits as
// long as it takes.
using KeepWaiting = std::function<bool()>;

// Opens the input for reading; null when it cannot be opened (missing, a folder,
// unreadable, a name the platform cannot spell), with the reason in `why`, or when
// keepWaiting gave the wait for a writer up, with `why` left empty.
std::unique_ptr<InputFile> openInput(const Endpoint &input, std::string &why,
                                     const KeepWaiting &keepWaiting = {});

// True when the place an output's name leads to can be reached (its folders are there,
// no planted link on the way); otherwise says why, as openOutput would. Asked before an
// input that may wait (a FIFO without a writer) is opened, so that an output that cannot
// be written fails at once, whatever the input. Windows' opens do not wait: true there.
bool outputReachable(const Endpoint &output, std::string &why);

// Prepares the output; null when it cannot be written, with the reason in `why`: a
// folder, a file without any write permission bit (read-only also for root), a missing
// folder, a link that leads nowhere it can end, a link that another user planted in a
// shared folder such as /tmp; or when keepWaiting gave the wait for a pipe's reader up,
// with `why` left empty. Dropping an output that was not published leaves nothing
// behind.
std::unique_ptr<OutputFile> openOutput(const Endpoint &output, std::string &why,
                                       const KeepWaiting &keepWaiting = {});

// Puts a placeholder on each standard descriptor (0, 1, 2) the process was started
// without, so that no file opened later takes its number and receives what was meant for
// the stream: reading or writing the placeholder fails, as on the closed stream.
void guardStandardDescriptors();

// Removes the named temporary file of an output being written, where the platform
// needed one; safe to call from a signal handler.
void removePendingTemporaryFile() noexcept;

// Makes the signals that end a process (interrupt, terminate, hang-up, quit, a file too
// large, ...) remove that file before they end it as they would have; a signal the
// process was started with ignored stays ignored. For programs that convert and end.
void removeTemporaryOnTermination();

}  // namespace kavrel::b64

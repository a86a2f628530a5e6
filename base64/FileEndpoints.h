// Where a file conversion reads and writes: a file by its name, or the process's standard
// input or output. Plain C++; one implementation per platform, picked by CMake.
//
// An output that is a regular file (or a name not yet taken) gets its new content in a
// temporary file that nobody else can open, and the content takes the output's name only
// when all of it was written: on any failure the old file stays as it was. A symbolic
// link stays a link; the file it leads to is replaced in its own folder. An existing
// output that is not a regular file (a device, a pipe) is written in place, as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace kavrel::b64 {

struct Endpoint {
    std::filesystem::path path;   // the name exactly as given, bytes on POSIX
    bool standardStream = false;  // standard input or output instead of a file

    static Endpoint file(std::filesystem::path name) { return {std::move(name), false}; }
    static Endpoint standard() { return {{}, true}; }
};

class InputFile {
public:
    virtual ~InputFile() = default;
    // The bytes to read: a regular file's size when it was opened; none for a stream
    // (a pipe, a device), which is read to its end.
    virtual std::optional<std::uint64_t> length() const = 0;
    // Reads up to n bytes; returns how many, 0 at the end, or -1 when reading failed.
    virtual std::int64_t read(char *buffer, std::size_t n) = 0;
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes all n bytes, or fails; after a failure every later call fails too.
    virtual bool write(const char *data, std::size_t n) = 0;
    // Puts the written content in place (or, written in place, ends it cleanly).
    virtual bool commit() = 0;
};

// Opens the input for reading; null when it cannot be opened (missing, a folder,
// unreadable, a name the platform cannot spell).
std::unique_ptr<InputFile> openInput(const Endpoint &input);

// Prepares the output; null when it cannot be written: a folder, a file without any
// write permission bit (read-only also for root), a missing folder, a link that leads
// nowhere it can end. Dropping an output that was not committed leaves nothing behind.
std::unique_ptr<OutputFile> openOutput(const Endpoint &output);

// Removes the named temporary file of an output being written, where the platform
// needed one; safe to call from a signal handler.
void removePendingTemporaryFile() noexcept;

// Makes the termination signals (interrupt, terminate, hang-up) remove that file before
// they end the process as they would have. For programs that convert and end.
void removeTemporaryOnTermination();

}  // namespace kavrel::b64

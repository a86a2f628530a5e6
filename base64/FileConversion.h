// Whole-file Base64 conversion in blocks through one reusable buffer pair, with the
// same outcome as converting the whole file at once: the result is settled at the end,
// and an output file is replaced only when all of it was written. Plain C++.
#pragma once

#include <cstddef>
#include <optional>

#include "FileEndpoints.h"

namespace kavrel::b64 {

enum class Direction { Encode, Decode };

enum class FileOutcome {
    Written,        // the output holds the conversion
    MissingPath,    // the input or the output name is empty
    CannotRead,     // the input could not be opened or read to its length
    TooShort,       // the input holds fewer than two bytes
    NotDecodable,   // the text did not decode, or decodes to fewer than two bytes
    NotPermitted,   // the caller did not allow writing the output
    CannotReplace,  // the output could not be written or put in place
    OutOfMemory,    // the buffers could not be had
};

struct FileConversion {
    FileOutcome outcome;
    // Whether the conversion itself succeeded, once it ran to its end (the success flag
    // of the matching text conversion); empty when the call ended before that.
    std::optional<bool> converted;
};

// Input bytes per block: whole encoded lines, about 1 MiB.
inline constexpr std::size_t kDefaultBlockBytes = 54 * 19418;

// Converts the input into the output. With overwrite false the conversion runs (so its
// outcome is known) but nothing is written. The first write that fails ends the call.
// An output written in place (a device, a pipe, standard output) gets the bytes as they
// come, so a failure found at the end cannot take back what it already got.
FileConversion convertFile(Direction direction, const Endpoint &input, const Endpoint &output,
                           bool overwrite, std::size_t blockBytes = kDefaultBlockBytes);

}  // namespace kavrel::b64

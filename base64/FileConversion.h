// Whole-file Base64 conversion in blocks through one reusable buffer pair, with the
// same outcome as converting the whole file at once: the result is settled at the end,
// and the output file is replaced only when all of it was written.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace kavrel::b64 {

enum class Direction { Encode, Decode };

enum class FileOutcome {
    Written,        // the output file holds the conversion
    MissingPath,    // the input or the output path is empty
    CannotRead,     // the input could not be opened or read to its length
    TooShort,       // the input holds fewer than two bytes
    NotDecodable,   // the text did not decode, or decodes to fewer than two bytes
    NotPermitted,   // the caller did not allow writing the output
    CannotReplace,  // the output could not be written or put in place
    OutOfMemory,    // the buffers could not be had
};

struct FileConversion {
    FileOutcome outcome;
    // Whether the conversion itself succeeded, once it ran (the success flag of the
    // matching text conversion); empty when the call ended before converting.
    std::optional<bool> converted;
};

// Input bytes per block: whole encoded lines, about 1 MiB.
inline constexpr std::size_t kDefaultBlockBytes = 54 * 19418;

// Converts stInFile into stOutFile. With overwrite false the conversion runs (so its
// outcome is known) but nothing is written.
FileConversion convertFile(Direction direction, const QString &inFile, const QString &outFile,
                           bool overwrite, std::size_t blockBytes = kDefaultBlockBytes);

}  // namespace kavrel::b64

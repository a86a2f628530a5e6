// Whole-file Base64 conversion in blocks through one reusable buffer pair, with the
// same outcome as converting the whole file at once: the result is settled at the end,
// and an output file is replaced only when all of it was written. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <string>

#include "DecodeCheck.h"
#include "EncodeLayout.h"
#include "FileEndpoints.h"

namespace kavrel::b64 {

enum class Direction { Encode, Decode };

enum class FileOutcome {
    Written,        // the output holds the conversion
    MissingPath,    // the input or the output name is empty
    CannotRead,     // the input could not be opened or read to its length
    TooShort,       // the input holds fewer than two bytes (where that is the rule)
    NotDecodable,   // the text did not decode (or to fewer than two bytes, where that is
                    // the rule), or broke the strict rules
    NotPermitted,   // the caller did not allow writing the output
    CannotReplace,  // the output could not be written or put in place
    OutOfMemory,    // the buffers could not be had
    Stopped,        // the progress observer or the publish gate asked to stop; nothing
                    // was written
};

// Told after every block how many input bytes were read, and the input's length when it
// has one (a stream has none). Answers false to stop the conversion: an output being
// replaced then stays as it was. Called on the converting thread, also with 0 bytes read
// every few hundredths of a second while an open waits for the other end of a FIFO (the
// input's writer: no length yet; the output's reader).
using FileProgress =
    std::function<bool(std::uint64_t bytesRead, std::optional<std::uint64_t> length)>;

// Asked once, when the new content is durable and only its taking the output's name is
// left: false keeps the old output as it was (outcome Stopped). Once it answered true the
// output is put in place, whatever is asked later.
using PublishGate = std::function<bool()>;

// The rules of a conversion. The defaults are the program's windows': the standard layout
// (72-character lines, CR LF), a decode that reads characters outside the alphabet as zero
// bits with a warning, and inputs and results of fewer than two bytes refused.
struct ConversionRules {
    EncodeLayout layout;           // how an encode writes its text
    bool urlAlphabet = false;      // a decode reads "-" and "_" for "+" and "/", "=" optional
    bool optionalPadding = false;  // a decode completes a last group the "=" were left off
    bool skipBlanks = false;       // a decode passes over spaces and tabs
    bool skipGarbage = false;      // a decode passes over every character outside the
                                   // alphabet, "=" and line breaks aside
    bool recognise = false;        // a decode recognises a data: URI, a PEM block, the URL-safe
                                   // alphabet (judged on the first block) and a missing padding
    bool strict = false;           // a decode refuses characters outside the alphabet and a
                                   // misplaced or extra "=", before writing what follows them
    bool everySize = false;        // inputs and results of 0 and 1 byte are converted too
};

struct FileConversion {
    FileOutcome outcome;
    // Whether the conversion itself succeeded, once it ran to its end (the success flag
    // of the matching text conversion); empty when the call ended before that.
    std::optional<bool> converted;
    // A decode's explanation: why the text did not decode, or what it decoded with; empty
    // for an encode, a clean decode, or a call that ended before it could tell.
    DecodeNote note;
    // Why the input could not be read or the output written, in the system's words
    // ("No space left on device"); empty for other outcomes.
    std::string reason;
    // The output was written in place (a device, a pipe, a descriptor), not replaced.
    bool outputInPlace = false;
    // What a recognising decode found the text to be ("data: URI, image/png"); empty for
    // plain Base64.
    std::string form{};
    // Whether a lenient decode let something through (characters read as zero bits, a
    // "=" before the end), which the note names.
    bool problem = false;
};

// Input bytes per block: whole encoded lines, about 1 MiB.
inline constexpr std::size_t kDefaultBlockBytes = 54 * 19418;

// Converts the input into the output. With overwrite false the conversion runs (so its
// outcome is known) but nothing is written. The first write that fails ends the call.
// An output written in place (a device, a pipe, standard output) gets the bytes as they
// come, so a failure found at the end cannot take back what it already got; the progress
// observer is asked once more before its last bytes. A replaced output is first made
// durable; then the publish gate decides whether it takes the output's name, or without
// a gate the progress observer, asked once more. An output that cannot be opened ends the
// call at once, before the input is read.
FileConversion convertFile(Direction direction, const Endpoint &input, const Endpoint &output,
                           bool overwrite, std::size_t blockBytes = kDefaultBlockBytes,
                           const FileProgress &progress = {}, const ConversionRules &rules = {},
                           const PublishGate &publish = {});

}  // namespace kavrel::b64

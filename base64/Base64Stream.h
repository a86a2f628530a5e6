// Base64 in pieces: the file conversions feed a file block by block and get exactly the
// bytes a one-shot conversion of the whole file would give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "DecodeCheck.h"

namespace kavrel::b64 {

class EncodeStream {
public:
    // Most characters one feed of n bytes can write.
    static constexpr std::size_t maxFeedOutput(std::size_t n) {
        return (n + kLineBytes - 1) / kLineBytes * kLineTotal;
    }
    // Most characters finish can write: one padded last line.
    static constexpr std::size_t kMaxFinishOutput = kLineTotal;

    // Encodes what completes whole lines and keeps the rest for later; returns the
    // number of characters written to out.
    std::size_t feed(const std::uint8_t *in, std::size_t n, char *out);

    // Encodes the kept bytes as the padded last line; returns the characters written.
    std::size_t finish(char *out);

private:
    std::array<std::uint8_t, kLineBytes> carry_{};
    std::size_t carryLength_ = 0;
};

// Decodes text that may hold line breaks anywhere, in one pass per piece: the kernel runs
// over whole groups and the line breaks between them, and the few characters it stops at
// ("=", others outside the alphabet, breaks inside a group) are taken one at a time. The
// same pass tells its check what it meets, for the explanation of the result.
// Success and the number of pad bytes depend on the whole text, so the last two decoded
// bytes are held back until finish.
class DecodeStream {
public:
    explicit DecodeStream(const Kernels &kernels = activeKernels(), CheckRules rules = {})
        : kernels_(&kernels), skipBlanks_(rules.skipBlanks), check_(rules) {}

    // Room one feed of n characters needs at out: the bytes it can write and the kernel's
    // scratch after them.
    static constexpr std::size_t maxFeedOutput(std::size_t n) {
        return (n + 3) / 4 * 3 + 2 + kDecodeScratch;
    }
    static constexpr std::size_t kMaxFinishOutput = 2;

    std::size_t feed(const char *in, std::size_t n, std::uint8_t *out);
    // The same, without telling the check: for bytes whose characters the caller tells it
    // itself (a text's characters beyond ASCII), or that the user did not write.
    std::size_t feedUnchecked(const char *in, std::size_t n, std::uint8_t *out);

    // What the characters fed so far hold, and where.
    const DecodeCheck &check() const { return check_; }
    DecodeCheck &check() { return check_; }

    // Characters fed so far, line breaks (and skipped blanks) not counted.
    std::uint64_t textLength() const { return textLength_; }

    struct Outcome {
        bool decoded;         // the text without line breaks was not empty and a multiple of 4 long
        std::size_t written;  // bytes finish wrote to out
        std::uint64_t total;  // bytes of the whole decoded result, pad bytes dropped
    };
    Outcome finish(std::uint8_t *out);

    // Completes, before finish, a last group of two or three alphabet characters whose "="
    // were left off (those written counted in): returns the bytes written to out and sets
    // `added` to the "=" supplied. One character, or "=" after a whole group, stands for
    // no byte and is left for finish to refuse; so is a text with characters outside the
    // alphabet or a "=" before its end.
    // `onlyClean` completes only text that is otherwise Base64; the URL-safe alphabet asked
    // for by name completes any, as it always did.
    std::size_t padOpenGroup(std::uint8_t *out, int &added, bool onlyClean = true);

    // The bytes held back after the last feed's (they follow them at its out), and, for
    // a text that did not decode, a way to have them all the same.
    std::size_t heldLength() const { return heldLength_; }
    std::size_t takeHeld(std::uint8_t *out);

private:
    template <bool Checked>
    std::size_t feedWith(const char *in, std::size_t n, std::uint8_t *out);
    template <bool Checked>
    std::uint8_t *takeCharacters(const char *in, std::size_t from, std::size_t to,
                                 std::uint8_t *out);

    const Kernels *kernels_;
    bool skipBlanks_;
    DecodeCheck check_;
    std::size_t groupLength_ = 0;   // characters of the unfinished group
    std::uint32_t groupBits_ = 0;   // their six bits each
    std::uint64_t textLength_ = 0;  // characters seen, line breaks not counted
    std::uint64_t decodedBytes_ = 0;
    int pad_ = 0;
    bool lastWasPad_ = false;  // the last character that was not a line break was "="
    std::array<std::uint8_t, 2> held_{};
    std::size_t heldLength_ = 0;
};

}  // namespace kavrel::b64

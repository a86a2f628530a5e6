#include "Base64Stream.h"

#include <algorithm>
#include <cstring>

#include "Base64Tables.h"

namespace kavrel::b64 {

std::size_t EncodeStream::feed(const std::uint8_t *in, std::size_t n, char *out) {
    char *const start = out;
    if (carryLength_ > 0) {
        const std::size_t take = std::min(n, kLineBytes - carryLength_);
        std::memcpy(carry_.data() + carryLength_, in, take);
        carryLength_ += take;
        in += take;
        n -= take;
        if (carryLength_ < kLineBytes) {
            return 0;
        }
        encode(carry_.data(), kLineBytes, out);
        out += kLineTotal;
        carryLength_ = 0;
    }
    const std::size_t whole = n / kLineBytes * kLineBytes;
    encode(in, whole, out);
    out += encodedLength(whole);
    carryLength_ = n - whole;
    std::memcpy(carry_.data(), in + whole, carryLength_);
    return static_cast<std::size_t>(out - start);
}

std::size_t EncodeStream::finish(char *out) {
    encode(carry_.data(), carryLength_, out);
    const std::size_t written = encodedLength(carryLength_);
    carryLength_ = 0;
    return written;
}

// The characters the kernel stopped at, one at a time: line breaks (and blanks, where
// they are skipped) pass, the rest join the unfinished group, "=" also counts for the pad.
// Locals instead of members in the loop: the stores to out could alias them and force a
// reload after each one.
template <bool Checked>
std::uint8_t *DecodeStream::takeCharacters(const char *in, std::size_t from, std::size_t to,
                                           std::uint8_t *out) {
    std::size_t passed = 0;
    int pad = pad_;
    bool lastWasPad = lastWasPad_;
    std::size_t groupLength = groupLength_;
    std::uint32_t groupBits = groupBits_;
    for (std::size_t at = from; at < to; ++at) {
        const auto c = static_cast<unsigned char>(in[at]);
        if constexpr (Checked) {
            check_.character(c);
        }
        if (c == '\r' || c == '\n' || (skipBlanks_ && (c == ' ' || c == '\t'))) {
            ++passed;
            continue;
        }
        if (c == '=') {
            // "==" counts also when a line break or a piece boundary parts the two signs.
            pad = std::max(pad, lastWasPad ? 2 : 1);
        }
        lastWasPad = c == '=';
        // Outside the alphabet a character is zero bits.
        groupBits = groupBits << 6 | tables::kSextet[c];
        if (++groupLength == 4) {
            out[0] = static_cast<std::uint8_t>(groupBits >> 16);
            out[1] = static_cast<std::uint8_t>(groupBits >> 8);
            out[2] = static_cast<std::uint8_t>(groupBits);
            out += 3;
            groupLength = 0;
            groupBits = 0;
        }
    }
    textLength_ += (to - from) - passed;
    pad_ = pad;
    lastWasPad_ = lastWasPad;
    groupLength_ = groupLength;
    groupBits_ = groupBits;
    return out;
}

template <bool Checked>
std::size_t DecodeStream::feedWith(const char *in, std::size_t n, std::uint8_t *out) {
    std::memcpy(out, held_.data(), heldLength_);
    std::uint8_t *next = out + heldLength_;
    // Where the kernel gets little done, as in a text full of other characters, calling it
    // again after every group would cost more than it decodes: a few characters go one at
    // a time first.
    constexpr std::size_t kSinglyAfterAShortRun = 32;
    for (std::size_t at = 0; at < n;) {
        std::size_t singly = 1;
        if (groupLength_ == 0) {
            const DecodeRun run = kernels_->decodeLines(in + at, n - at, next);
            const std::size_t characters = run.read - run.breaks.characters();
            if (characters > 0) {
                lastWasPad_ = false;
            }
            if constexpr (Checked) {
                check_.plainRun(in + at, run.read, run.breaks, run.lineStart);
            }
            textLength_ += characters;
            at += run.read;
            next += run.written;
            singly = run.read < kSinglyAfterAShortRun ? kSinglyAfterAShortRun : 1;
        }
        const std::size_t stop = std::min(n, at + singly);
        next = takeCharacters<Checked>(in, at, stop, next);
        at = stop;
    }
    const auto produced = static_cast<std::size_t>(next - out);
    decodedBytes_ += produced - heldLength_;

    heldLength_ = std::min<std::size_t>(produced, held_.size());
    std::memcpy(held_.data(), out + produced - heldLength_, heldLength_);
    return produced - heldLength_;
}

std::size_t DecodeStream::feed(const char *in, std::size_t n, std::uint8_t *out) {
    return feedWith<true>(in, n, out);
}

std::size_t DecodeStream::feedUnchecked(const char *in, std::size_t n, std::uint8_t *out) {
    return feedWith<false>(in, n, out);
}

DecodeStream::Outcome DecodeStream::finish(std::uint8_t *out) {
    const bool decoded = textLength_ > 0 && textLength_ % 4 == 0;
    if (!decoded) {
        return {false, 0, 0};
    }
    check_.setDroppedBytes(pad_);
    // A decoded text is at least one group of three bytes, so both held bytes are there.
    const auto keep = heldLength_ - static_cast<std::size_t>(pad_);
    std::memcpy(out, held_.data(), keep);
    heldLength_ = 0;
    return {true, keep, decodedBytes_ - static_cast<std::uint64_t>(pad_)};
}

std::size_t DecodeStream::padOpenGroup(std::uint8_t *out, int &added, bool onlyClean) {
    added = 0;
    // Only text that is otherwise Base64 is completed, without a "=" before its end:
    // bytes of another kind (a picture, prose) that happen to leave two or three
    // characters over stay refused.
    if (onlyClean && (check_.foreignCount() > 0 || check_.padCount() != check_.trailingPads())) {
        return 0;
    }
    const std::uint64_t open = textLength_ % 4;
    const std::uint64_t written = std::min(open, check_.trailingPads());
    if ((open != 2 && open != 3) || (open - written != 2 && open - written != 3)) {
        return 0;
    }
    added = static_cast<int>(4 - open);
    const char pads[] = "==";
    const std::size_t produced = feedUnchecked(pads, 4 - open, out);
    check_.padAddedAtTheEnd(added);
    return produced;
}

std::size_t DecodeStream::takeHeld(std::uint8_t *out) {
    const std::size_t n = heldLength_;
    std::memcpy(out, held_.data(), n);
    heldLength_ = 0;
    return n;
}

}  // namespace kavrel::b64

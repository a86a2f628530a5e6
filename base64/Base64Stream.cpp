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

// One character the kernel stopped at: a line break is counted, anything else joins the
// unfinished group, "=" also counts for the pad.
std::uint8_t *DecodeStream::takeCharacter(const char *in, std::size_t at, std::uint8_t *out) {
    const char c = in[at];
    if (c == '\r' || c == '\n') {
        ++(c == '\r' ? seen_.breaks.crs : seen_.breaks.lfs);
        seen_.breaks.pairs += c == '\n' && at > 0 && in[at - 1] == '\r';
        return out;
    }
    const bool pad = c == '=';
    if (pad) {
        // "==" counts also when a line break or a piece boundary parts the two signs.
        pad_ = std::max(pad_, lastWasPad_ ? 2 : 1);
    }
    lastWasPad_ = pad;
    seen_.plain = seen_.plain && tables::kInAlphabet[static_cast<unsigned char>(c)];
    ++textLength_;
    group_[groupLength_++] = c;
    if (groupLength_ < group_.size()) {
        return out;
    }
    groupLength_ = 0;
    // A whole group outside the kernel: its characters are zero bits where not alphabet.
    const auto value = [](char ch) {
        return std::uint32_t{tables::kSextet[static_cast<unsigned char>(ch)]};
    };
    const std::uint32_t bits =
        value(group_[0]) << 18 | value(group_[1]) << 12 | value(group_[2]) << 6 | value(group_[3]);
    out[0] = static_cast<std::uint8_t>(bits >> 16);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits);
    return out + 3;
}

std::size_t DecodeStream::feed(const char *in, std::size_t n, std::uint8_t *out) {
    seen_ = Seen{};
    std::memcpy(out, held_.data(), heldLength_);
    std::uint8_t *next = out + heldLength_;
    // Where the kernel gets little done, as in a text full of other characters, calling it
    // again after every group would cost more than it decodes: a few characters go one at
    // a time first.
    constexpr std::size_t kSinglyAfterAShortRun = 32;
    std::size_t singly = 0;
    for (std::size_t at = 0; at < n;) {
        if (groupLength_ == 0 && singly == 0) {
            const DecodeRun run = kernels_->decodeLines(in + at, n - at, next);
            singly = run.read < kSinglyAfterAShortRun ? kSinglyAfterAShortRun : 0;
            const std::size_t characters = run.read - run.breaks.characters();
            if (characters > 0) {
                lastWasPad_ = false;
            }
            textLength_ += characters;
            seen_.breaks += run.breaks;
            at += run.read;
            next += run.written;
            if (at == n) {
                break;
            }
        }
        next = takeCharacter(in, at++, next);
        singly -= singly > 0 ? 1 : 0;
    }
    const auto produced = static_cast<std::size_t>(next - out);
    decodedBytes_ += produced - heldLength_;

    heldLength_ = std::min<std::size_t>(produced, held_.size());
    std::memcpy(held_.data(), out + produced - heldLength_, heldLength_);
    return produced - heldLength_;
}

DecodeStream::Outcome DecodeStream::finish(std::uint8_t *out) {
    const bool decoded = textLength_ > 0 && textLength_ % 4 == 0;
    if (!decoded) {
        return {false, 0, 0};
    }
    // A decoded text is at least one group of three bytes, so both held bytes are there.
    const auto keep = heldLength_ - static_cast<std::size_t>(pad_);
    std::memcpy(out, held_.data(), keep);
    heldLength_ = 0;
    return {true, keep, decodedBytes_ - static_cast<std::uint64_t>(pad_)};
}

}  // namespace kavrel::b64

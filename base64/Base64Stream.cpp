#include "Base64Stream.h"

#include <algorithm>
#include <cstring>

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

std::size_t DecodeStream::feed(const char *in, std::size_t n, std::uint8_t *out) {
    if (work_.size() < carryLength_ + n) {
        work_.resize(carryLength_ + n);
    }
    char *const fresh = work_.data() + carryLength_;
    const std::size_t freshLength = removeLineBreaks(in, n, fresh);
    if (freshLength == 0) {
        return 0;
    }
    textLength_ += freshLength;

    // "==" counts also when a line break or a block boundary parts the two signs.
    if (pad_ < 2) {
        if (lastChar_ == '=' && fresh[0] == '=') {
            pad_ = 2;
        } else {
            pad_ = std::max(pad_, padCount(fresh, freshLength));
        }
    }
    lastChar_ = fresh[freshLength - 1];

    const std::size_t available = carryLength_ + freshLength;
    const std::size_t whole = available / 4 * 4;
    std::memcpy(out, held_.data(), heldLength_);
    decodeQuads(work_.data(), whole, out + heldLength_);
    decodedBytes_ += whole / 4 * 3;
    const std::size_t produced = heldLength_ + whole / 4 * 3;

    heldLength_ = std::min<std::size_t>(produced, held_.size());
    std::memcpy(held_.data(), out + produced - heldLength_, heldLength_);

    carryLength_ = available - whole;
    std::memmove(work_.data(), work_.data() + whole, carryLength_);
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

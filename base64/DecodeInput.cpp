#include "DecodeInput.h"

#include "Base64Tables.h"

namespace kavrel::b64 {

DecodeInput::DecodeInput(bool urlAlphabet, bool skipGarbage)
    : changes_(urlAlphabet || skipGarbage) {
    // The two characters where the alphabets differ trade places: "-" and "_" read as "+"
    // and "/", which in turn stay outside the alphabet the decoder then reads.
    for (std::size_t c = 0; c < map_.size(); ++c) {
        const auto code = static_cast<std::uint32_t>(c);
        std::uint32_t read = urlAlphabet ? tables::urlCounterpart(code) : code;
        const bool kept = tables::kInAlphabet[read] || read == '=' || read == '\r' || read == '\n';
        if (skipGarbage && !kept) {
            read = ' ';
        }
        map_[c] = static_cast<unsigned char>(read);
    }
}

void DecodeInput::translate(const char *in, std::size_t n, char *out) const {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<char>(map_[static_cast<unsigned char>(in[i])]);
    }
}

}  // namespace kavrel::b64

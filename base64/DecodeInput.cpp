#include "DecodeInput.h"

namespace kavrel::b64 {

DecodeInput::DecodeInput(bool urlAlphabet, bool skipBlanks)
    : urlAlphabet_(urlAlphabet), skipBlanks_(skipBlanks) {
    for (std::size_t c = 0; c < map_.size(); ++c) {
        map_[c] = static_cast<unsigned char>(c);
    }
    if (urlAlphabet) {
        // A swap keeps "+" and "/" outside the alphabet the decoder then reads.
        map_['-'] = '+';
        map_['_'] = '/';
        map_['+'] = '-';
        map_['/'] = '_';
    }
}

std::size_t DecodeInput::translate(const char *in, std::size_t n, char *out) const {
    std::size_t written = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        out[written] = static_cast<char>(map_[c]);
        written += !(skipBlanks_ && (c == ' ' || c == '\t'));
    }
    return written;
}

}  // namespace kavrel::b64

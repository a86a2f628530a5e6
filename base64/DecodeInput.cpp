#include "DecodeInput.h"

namespace kavrel::b64 {

DecodeInput::DecodeInput(bool urlAlphabet) : urlAlphabet_(urlAlphabet) {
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

void DecodeInput::translate(const char *in, std::size_t n, char *out) const {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<char>(map_[static_cast<unsigned char>(in[i])]);
    }
}

}  // namespace kavrel::b64

// The line breaks of a piece of text, as the decoder skips them and the decode check
// counts lines: a CR LF pair is one break made of one CR and one LF.
#pragma once

#include <cstddef>

namespace kavrel::b64 {

struct LineBreaks {
    std::size_t crs = 0;
    std::size_t lfs = 0;
    std::size_t pairs = 0;  // CR followed by LF, inside the piece

    std::size_t characters() const { return crs + lfs; }
    LineBreaks &operator+=(const LineBreaks &other) {
        crs += other.crs;
        lfs += other.lfs;
        pairs += other.pairs;
        return *this;
    }
};

}  // namespace kavrel::b64

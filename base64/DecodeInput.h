// A decode's input as the decoder reads it, where the rules differ from the program's:
// in the URL-safe alphabet "-" and "_" stand for "+" and "/" (which then are characters
// outside it), and with blanks skipped, spaces and tabs are dropped like line breaks.
// Plain C++.
#pragma once

#include <array>
#include <cstddef>

namespace kavrel::b64 {

class DecodeInput {
public:
    DecodeInput(bool urlAlphabet, bool skipBlanks);

    // Whether the input needs translating at all.
    bool changesText() const { return urlAlphabet_ || skipBlanks_; }

    // Writes the decoder's text of n input characters to out (n at most); returns its
    // length.
    std::size_t translate(const char *in, std::size_t n, char *out) const;

private:
    bool urlAlphabet_;
    bool skipBlanks_;
    std::array<unsigned char, 256> map_{};
};

}  // namespace kavrel::b64

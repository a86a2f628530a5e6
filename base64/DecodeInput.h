// A decode's input as the decoder reads it, where the rules differ from the program's: in
// the URL-safe alphabet "-" and "_" stand for "+" and "/", which then are characters
// outside it; where garbage is passed over, every character outside the alphabet ("=" and
// line breaks aside) becomes a space, which the decoder then passes over. One character
// for one, so places in the text stay where they were. Plain C++.
#pragma once

#include <array>
#include <cstddef>

namespace kavrel::b64 {

class DecodeInput {
public:
    explicit DecodeInput(bool urlAlphabet, bool skipGarbage = false);

    // Whether the input needs translating at all.
    bool changesText() const { return changes_; }

    // Writes the decoder's text of n input characters to out.
    void translate(const char *in, std::size_t n, char *out) const;

private:
    bool changes_;
    std::array<unsigned char, 256> map_{};
};

}  // namespace kavrel::b64

// Base64 text in another layout than the program's own: other line lengths or one line,
// LF instead of CR LF, the URL-safe alphabet of RFC 4648 section 5, no "=" padding. The
// standard encoder writes its own layout at full speed; this rewrites that text as it
// streams past. Plain C++.
#pragma once

#include <cstddef>

#include "Base64Codec.h"

namespace kavrel::b64 {

struct EncodeLayout {
    std::size_t lineLength = kLineChars;  // characters per line; 0 for one line
    bool crlf = true;                     // CR LF after each full line, or LF alone
    bool urlAlphabet = false;             // "-" and "_" in place of "+" and "/"
    bool padding = true;                  // "=" to fill the last group

    bool isStandard() const { return lineLength == kLineChars && crlf && !urlAlphabet && padding; }
};

// Rewrites the standard encoder's text, piece by piece, in the given layout. As in the
// standard layout, a line break follows every full line, the last one too; with LF
// alone (the Unix layout, as coreutils writes it) a short last line ends with one too,
// so that line-reading tools see it. One line (width 0) ends without a break.
class EncodeRelayout {
public:
    explicit EncodeRelayout(const EncodeLayout &layout) : layout_(layout) {}

    // Most characters a piece of n standard characters can become.
    std::size_t maxOutput(std::size_t n) const {
        const std::size_t breakLength = layout_.crlf ? 2 : 1;
        const std::size_t lines = layout_.lineLength == 0 ? 0 : n / layout_.lineLength + 1;
        return n + lines * breakLength;
    }

    // Returns the number of characters written to out.
    std::size_t feed(const char *in, std::size_t n, char *out);
    // After the last piece: the break that ends a short last line, where the layout has
    // one (at most one character written).
    std::size_t finish(char *out);

private:
    EncodeLayout layout_;
    std::size_t column_ = 0;
};

}  // namespace kavrel::b64

/*
 * Rewrites the standard encoder's text as it streams past. Each feed splits its input at CR, drops
 * the standard breaks, and can strip "=" or map "+" and "/" to "-" and "_". It then rewraps the
 * characters at the layout's width. column_ carries the position on the current output line across
 * feeds, and finish follows the last feed.
 */
#include "EncodeLayout.h"

#include <algorithm>
#include <cstring>

namespace kavrel::b64 {

std::size_t EncodeRelayout::feed(const char *in, std::size_t n, char *out) {
    char *const start = out;
    const std::size_t width = layout_.lineLength;
    for (std::size_t at = 0; at < n;) {
        // The run of characters up to the next standard line break.
        const char *run = in + at;
        // The next CR ends the run; a piece without one is a single run to its end.
        const void *stop = std::memchr(run, '\r', n - at);
        std::size_t length = stop != nullptr
                                 ? static_cast<std::size_t>(static_cast<const char *>(stop) - run)
                                 : n - at;
        at += length;
        while (at < n && (in[at] == '\r' || in[at] == '\n')) {
            ++at;
        }
        if (!layout_.padding) {
            while (length > 0 && run[length - 1] == '=') {
                --length;
            }
        }
        while (length > 0) {
            // Width 0 copies the whole run at once; otherwise only what fills the line. For
            // example, with width 64, column 60 and a 10-character run: take 4, break, then take
            // 6.
            const std::size_t take = width == 0 ? length : std::min(length, width - column_);
            char *const copied = out;
            std::memcpy(out, run, take);
            out += take;
            if (layout_.urlAlphabet) {
                for (char *c = copied; c < out; ++c) {
                    *c = *c == '+' ? '-' : *c == '/' ? '_' : *c;
                }
            }
            run += take;
            length -= take;
            column_ += take;
            if (width != 0 && column_ == width) {
                if (layout_.crlf) {
                    *out++ = '\r';
                }
                *out++ = '\n';
                column_ = 0;
            }
        }
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t EncodeRelayout::finish(char *out) {
    // Only an LF layout with a width ends a short last line here.
    if (layout_.crlf || layout_.lineLength == 0 || column_ == 0) {
        return 0;
    }
    *out = '\n';
    column_ = 0;
    return 1;
}

}  // namespace kavrel::b64

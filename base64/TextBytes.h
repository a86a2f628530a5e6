// What kind of text a run of bytes is: plain ASCII, UTF-8 with characters beyond ASCII,
// or neither. Decoded bytes are shown as UTF-8 where they are that, on any system.
#pragma once

#include <cstddef>

namespace kavrel::b64 {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF) and at least one character is beyond ASCII.
inline bool isUtf8BeyondAscii(const char *data, std::size_t n) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    bool beyond = false;
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;  // the second byte's range, which rules out the bad forms
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > n || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        beyond = true;
        i += length;
    }
    return beyond;
}

}  // namespace kavrel::b64

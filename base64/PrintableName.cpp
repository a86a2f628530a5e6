#include "PrintableName.h"

#include <algorithm>
#include <cstdio>

namespace kavrel::b64 {
namespace {

struct Sequence {
    std::size_t length = 0;  // 0 when no valid UTF-8 sequence starts here
    unsigned int code = 0;
};

// The UTF-8 sequence that starts at text[i].
Sequence utf8Sequence(const std::string &text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int lowest = 0;  // the smallest code point of that length: no overlong forms
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return {};
    }
    if (i + length > text.size()) {
        return {};
    }
    unsigned int code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < lowest || code > 0x10FFFF || surrogate) {
        return {};
    }
    return {length, code};
}

// Characters a terminal acts on instead of showing: C1 controls (the one-character CSI
// among them), the bidirectional controls that reorder what follows, and the separators
// that break a line.
bool actsOnTheTerminal(unsigned int code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void escape(std::string &shown, const std::string &name, std::size_t from, std::size_t length) {
    for (std::size_t k = from; k < from + length; ++k) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(name[k]));
        shown += escaped;
    }
}

}  // namespace

std::string printable(const std::string &name, bool backslashAsIs) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += byte == '\\' && !backslashAsIs ? std::string("\\\\") : std::string(1, name[i]);
            ++i;
            continue;
        }
        const Sequence sequence = byte >= 0x80 ? utf8Sequence(name, i) : Sequence{};
        if (sequence.length > 0 && !actsOnTheTerminal(sequence.code)) {
            shown.append(name, i, sequence.length);
        } else {
            escape(shown, name, i, std::max<std::size_t>(sequence.length, 1));
        }
        i += std::max<std::size_t>(sequence.length, 1);
    }
    return shown;
}

}  // namespace kavrel::b64

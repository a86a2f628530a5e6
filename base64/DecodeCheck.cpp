#include "DecodeCheck.h"

#include <algorithm>
#include <cstdio>

namespace kavrel::b64 {
namespace {

constexpr bool isAlphabet(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// How a place reads: "line 3, column 17, offset 160", or "offset 160" in a one-line text.
std::string placeText(const TextPlace &place, bool severalLines) {
    char text[96];
    if (severalLines) {
        std::snprintf(text, sizeof text, "line %llu, column %llu, offset %llu",
                      static_cast<unsigned long long>(place.line),
                      static_cast<unsigned long long>(place.column),
                      static_cast<unsigned long long>(place.offset));
    } else {
        std::snprintf(text, sizeof text, "offset %llu",
                      static_cast<unsigned long long>(place.offset));
    }
    return text;
}

void appendUtf8(std::string &out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character as a message shows it: 'é' (U+00E9); one that prints nothing by its code
// alone, U+0009; a file's byte beyond ASCII, byte 0xC3.
std::string characterText(std::uint32_t code, CheckedInput input) {
    char number[24];
    if (input == CheckedInput::File && code >= 0x80) {
        std::snprintf(number, sizeof number, "byte 0x%02X", code);
        return number;
    }
    std::snprintf(number, sizeof number, "U+%04X", code);
    const bool invisible = code <= 0x20 || (code >= 0x7F && code <= 0xA0) || code == 0xAD ||
                           (code >= 0xD800 && code <= 0xDFFF) || code == 0xFEFF ||
                           (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F);
    if (invisible) {
        return number;
    }
    std::string shown = "'";
    appendUtf8(shown, code);
    return shown + "' (" + number + ")";
}

std::string count(std::uint64_t n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

struct BreakCounts {
    bool plain = true;  // only alphabet characters, CR and LF
    std::size_t crs = 0;
    std::size_t lfs = 0;
    std::size_t pairs = 0;  // CR LF
};

// Whether a block is plain, and its line breaks: simple loops with byte-wide arithmetic on
// runs of 255 bytes, which the compiler turns into vector instructions.
BreakCounts countBreaks(const unsigned char *bytes, std::size_t n) {
    BreakCounts counts;
    unsigned char bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        const bool letter = static_cast<unsigned char>((c | 0x20) - 'a') < 26;
        const bool digit = static_cast<unsigned char>(c - '0') < 10;
        const bool other = c == '+' || c == '/' || c == '\r' || c == '\n';
        bad |= static_cast<unsigned char>(!(letter || digit || other));
    }
    counts.plain = bad == 0;
    if (!counts.plain) {
        return counts;
    }
    for (std::size_t at = 0; at < n; at += 255) {
        const std::size_t end = std::min(n, at + 255);
        unsigned char crs = 0;
        unsigned char lfs = 0;
        unsigned char pairs = 0;
        for (std::size_t i = at; i < end; ++i) {
            crs = static_cast<unsigned char>(crs + (bytes[i] == '\r'));
            lfs = static_cast<unsigned char>(lfs + (bytes[i] == '\n'));
        }
        const std::size_t pairsEnd = std::min(end, n - 1);
        for (std::size_t i = at; i < pairsEnd; ++i) {
            pairs =
                static_cast<unsigned char>(pairs + ((bytes[i] == '\r') & (bytes[i + 1] == '\n')));
        }
        counts.crs += crs;
        counts.lfs += lfs;
        counts.pairs += pairs;
    }
    return counts;
}

}  // namespace

void DecodeCheck::scanCharacter(std::uint32_t code, std::uint64_t units) {
    const TextPlace place = here();
    if (code == '\n' || code == '\r') {
        if (!(code == '\n' && afterCr_)) {
            ++line_;
        }
        column_ = 1;
        afterCr_ = code == '\r';
        offset_ += units;
        return;
    }
    afterCr_ = false;
    if (significant_ % 4 == 0) {
        openGroup_ = place;
    }
    ++significant_;
    if (isAlphabet(code)) {
        if (pendingPad_ && !earlyPad_) {
            earlyPad_ = pendingPad_;
        }
        pendingPad_.reset();
    } else if (code == '=') {
        ++padCount_;
        if (!pendingPad_) {
            pendingPad_ = place;
        }
        if (padCount_ == 3) {
            thirdPad_ = place;
        }
    } else {
        if (foreignCount_++ == 0) {
            firstForeign_ = PlacedCharacter{place, code};
        }
    }
    ++column_;
    offset_ += units;
}

// A block of only alphabet characters and line breaks, the usual case, counted in bulk:
// loops the compiler turns into vector instructions.
void DecodeCheck::plainBlock(const char *bytes, std::size_t n, std::size_t crs, std::size_t lfs,
                             std::size_t pairs) {
    const bool joinsCr = afterCr_ && bytes[0] == '\n';
    line_ += crs + lfs - pairs - (joinsCr ? 1 : 0);
    significant_ += n - crs - lfs;
    std::size_t lastBreak = n;
    for (std::size_t i = n; i-- > 0;) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lastBreak = i;
            break;
        }
    }
    column_ = lastBreak == n ? column_ + n : n - lastBreak;
    afterCr_ = bytes[n - 1] == '\r';
    if (pendingPad_ && n != crs + lfs) {
        earlyPad_ = earlyPad_ ? earlyPad_ : pendingPad_;
        pendingPad_.reset();
    }
    offset_ += n;
    findOpenGroup(bytes, n);
}

// After a block counted in bulk: the place where the last, unfinished group begins, when
// it begins in this block. Walks back over a few characters and, at most, one line.
void DecodeCheck::findOpenGroup(const char *bytes, std::size_t n) {
    std::uint64_t open = significant_ % 4;
    if (open == 0) {
        return;
    }
    std::size_t at = n;
    std::uint64_t breaksAfter = 0;
    while (at > 0 && open > 0) {
        --at;
        if (bytes[at] == '\n' || bytes[at] == '\r') {
            const bool pairEnd = bytes[at] == '\n' && at > 0 && bytes[at - 1] == '\r';
            breaksAfter += pairEnd ? 0 : 1;
        } else {
            --open;
        }
    }
    if (open > 0) {
        return;  // it began in an earlier block, which noted it
    }
    std::size_t lineStart = at;
    while (lineStart > 0 && bytes[lineStart - 1] != '\n' && bytes[lineStart - 1] != '\r') {
        --lineStart;
    }
    TextPlace place{offset_ - (n - at), line_ - breaksAfter, 1 + (at - lineStart)};
    if (lineStart == 0 && breaksAfter == 0) {
        place.column = column_ - (n - at);  // the line began in an earlier block
    } else if (lineStart == 0) {
        return;  // a line from an earlier block: its start is not here to count from
    }
    openGroup_ = place;
}

void DecodeCheck::feed(const char *bytes, std::size_t n) {
    constexpr std::size_t kBlock = 4096;
    for (std::size_t at = 0; at < n; at += kBlock) {
        const std::size_t size = std::min(kBlock, n - at);
        const char *block = bytes + at;
        const BreakCounts counts =
            countBreaks(reinterpret_cast<const unsigned char *>(block), size);
        if (counts.plain) {
            plainBlock(block, size, counts.crs, counts.lfs, counts.pairs);
        } else {
            for (std::size_t i = 0; i < size; ++i) {
                scanCharacter(static_cast<unsigned char>(block[i]), 1);
            }
        }
    }
}

void DecodeCheck::feed(const char16_t *chars, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = chars[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // A pair is one character, two units long.
            scanCharacter(0x10000 + ((unit - 0xD800u) << 10) + (chars[i + 1] - 0xDC00u), 2);
            ++i;
        } else {
            scanCharacter(unit, 1);
        }
    }
}

DecodeNote explainDecode(const DecodeCheck &check, bool decoded, std::uint64_t decodedBytes,
                         CheckedInput input) {
    const bool severalLines = check.lines() > 1;
    const char *units = input == CheckedInput::File ? "bytes" : "characters";
    const auto foreignText = [&] {
        const PlacedCharacter &first = *check.firstForeign();
        return characterText(first.code, input) + " at " + placeText(first.place, severalLines);
    };
    if (!decoded || (input == CheckedInput::File && decodedBytes < 2)) {
        DecodeNote note{true, {}};
        if (check.length() < 2) {
            note.text = std::string("fewer than two ") + units;
        } else if (check.significant() == 0) {
            note.text = "nothing but line breaks";
        } else if (const std::uint64_t over = check.significant() % 4; over != 0) {
            const char *one = input == CheckedInput::File ? "byte" : "character";
            note.text =
                count(check.significant(), one, units) +
                " without line breaks, not whole groups of four: " + count(4 - over, one, units) +
                " missing or " + count(over, one, units) + " too many";
            if (check.openGroup()) {
                note.text += "; the unfinished group begins at " +
                             placeText(*check.openGroup(), severalLines);
            }
            // A character that is not Base64 at all is often why the count is off.
            if (check.firstForeign()) {
                note.text +=
                    "; the first character outside the Base64 alphabet is " + foreignText();
            }
        } else if (check.firstForeign() && input == CheckedInput::Text) {
            note.text = foreignText() +
                        " is not a Base64 character, and the system code page stores it in "
                        "more than one byte";
        } else if (decodedBytes < 2) {
            note.text = "decodes to " + count(decodedBytes, "byte", "bytes") + ", fewer than two";
        } else {
            note.text = "does not decode";
        }
        return note;
    }
    DecodeNote note;
    const auto add = [&note](const std::string &warning) {
        note.text += (note.text.empty() ? "" : "; ") + warning;
    };
    if (check.foreignCount() > 0) {
        add("decoded with " +
            count(check.foreignCount(), "character outside the Base64 alphabet",
                  "characters outside the Base64 alphabet") +
            " read as zero bits, the first " + foreignText());
    }
    if (check.earlyPad()) {
        add("'=' at " + placeText(*check.earlyPad(), severalLines) +
            " stands before the end, so it pads nothing");
    }
    if (check.thirdPad()) {
        add(count(check.padCount(), "'=' character", "'=' characters") +
            ": two at most pad the end, the third at " +
            placeText(*check.thirdPad(), severalLines));
    }
    return note;
}

}  // namespace kavrel::b64

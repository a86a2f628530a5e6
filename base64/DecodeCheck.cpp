#include "DecodeCheck.h"

#include <algorithm>
#include <cstdio>

#include "Base64Tables.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavrel::b64 {
namespace {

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
    LineBreaks breaks;
};

// Whether a block is plain, and its line breaks, one byte at a time: the reference, and
// the whole count where there are no vector instructions to use.
BreakCounts countBreaksBytewise(const unsigned char *bytes, std::size_t n,
                                const std::array<bool, 256> &alphabet = tables::kInAlphabet) {
    BreakCounts counts;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        const bool cr = c == '\r';
        const bool lf = c == '\n';
        counts.plain = counts.plain && (alphabet[c] || cr || lf);
        counts.breaks.crs += cr;
        counts.breaks.lfs += lf;
        counts.breaks.pairs += cr && i + 1 < n && bytes[i + 1] == '\n';
    }
    return counts;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same in one pass of 32 bytes at a time with AVX2. A byte is plain when the classes
// its low and its high half-byte allow have one in common (the nibble lookup of Mula and
// Lemire); the counts are kept in byte lanes and summed before they could overflow.
__attribute__((target("avx2"))) BreakCounts countBreaksAvx2(const unsigned char *bytes,
                                                            std::size_t n) {
    // Classes: 1 CR LF, 2 "+" "/", 4 digits, 8 "A"-"O" and "a"-"o", 16 "P"-"Z" and "p"-"z".
    const __m256i lowClasses = _mm256_broadcastsi128_si256(_mm_setr_epi8(
        4 | 16, 4 | 8 | 16, 4 | 8 | 16, 4 | 8 | 16, 4 | 8 | 16, 4 | 8 | 16, 4 | 8 | 16, 4 | 8 | 16,
        4 | 8 | 16, 4 | 8 | 16, 1 | 8 | 16, 2 | 8, 8, 1 | 8, 8, 2 | 8));
    const __m256i highClasses = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(1, 0, 2, 4, 8, 16, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    __m256i bad = zero;
    __m256i totalCr = zero;
    __m256i totalLf = zero;
    __m256i totalPairs = zero;
    // Whole vectors with a byte after them to pair a CR with.
    const std::size_t vectors = n > 32 ? (n - 1) / 32 : 0;
    std::size_t v = 0;
    while (v < vectors) {
        __m256i crs = zero;
        __m256i lfs = zero;
        __m256i pairs = zero;
        const std::size_t stop = std::min(vectors, v + 255);
        for (; v < stop; ++v) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + v * 32));
            const __m256i next =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + v * 32 + 1));
            const __m256i classes = _mm256_and_si256(
                _mm256_shuffle_epi8(lowClasses, _mm256_and_si256(x, nibble)),
                _mm256_shuffle_epi8(highClasses,
                                    _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
            bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(classes, zero));
            const __m256i isCr = _mm256_cmpeq_epi8(x, cr);
            crs = _mm256_sub_epi8(crs, isCr);
            lfs = _mm256_sub_epi8(lfs, _mm256_cmpeq_epi8(x, lf));
            pairs = _mm256_sub_epi8(pairs, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(next, lf)));
        }
        totalCr = _mm256_add_epi64(totalCr, _mm256_sad_epu8(crs, zero));
        totalLf = _mm256_add_epi64(totalLf, _mm256_sad_epu8(lfs, zero));
        totalPairs = _mm256_add_epi64(totalPairs, _mm256_sad_epu8(pairs, zero));
    }
    alignas(32) std::uint64_t lanes[3][4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes[0]), totalCr);
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes[1]), totalLf);
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes[2]), totalPairs);
    BreakCounts counts = countBreaksBytewise(bytes + vectors * 32, n - vectors * 32);
    counts.plain = counts.plain && _mm256_movemask_epi8(bad) == 0;
    counts.breaks.crs += lanes[0][0] + lanes[0][1] + lanes[0][2] + lanes[0][3];
    counts.breaks.lfs += lanes[1][0] + lanes[1][1] + lanes[1][2] + lanes[1][3];
    counts.breaks.pairs += lanes[2][0] + lanes[2][1] + lanes[2][2] + lanes[2][3];
    return counts;
}

BreakCounts countBreaks(const unsigned char *bytes, std::size_t n) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? countBreaksAvx2(bytes, n) : countBreaksBytewise(bytes, n);
}
#else
BreakCounts countBreaks(const unsigned char *bytes, std::size_t n) {
    return countBreaksBytewise(bytes, n);
}
#endif

}  // namespace

bool DecodeCheck::isAlphabet(std::uint32_t code) const {
    const auto &alphabet = rules_.urlAlphabet ? tables::kInUrlAlphabet : tables::kInAlphabet;
    return code < alphabet.size() && alphabet[code];
}

void DecodeCheck::scanCharacter(std::uint32_t code, std::uint64_t units) {
    const TextPlace place = here();
    if (rules_.skipBlanks && (code == ' ' || code == '\t')) {
        afterCr_ = false;
        ++column_;
        offset_ += units;
        return;
    }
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

// A block of only alphabet characters and line breaks, the usual case, counted in bulk.
void DecodeCheck::plainBlock(const char *bytes, std::size_t n, const LineBreaks &breaks) {
    if (n == 0) {
        return;
    }
    const std::uint64_t startColumn = column_;
    const bool startAfterCr = afterCr_;
    const bool joinsCr = afterCr_ && bytes[0] == '\n';
    line_ += breaks.crs + breaks.lfs - breaks.pairs - (joinsCr ? 1 : 0);
    significant_ += n - breaks.characters();
    // The last line break, looked for only where there is one.
    std::size_t lastBreak = n;
    for (std::size_t i = n; breaks.characters() > 0 && i-- > 0;) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lastBreak = i;
            break;
        }
    }
    column_ = lastBreak == n ? column_ + n : n - lastBreak;
    afterCr_ = bytes[n - 1] == '\r';
    if (pendingPad_ && n != breaks.characters()) {
        earlyPad_ = earlyPad_ ? earlyPad_ : pendingPad_;
        pendingPad_.reset();
    }
    offset_ += n;
    findOpenGroup(bytes, n, startColumn, startAfterCr, breaks.characters() > 0);
}

// After a block counted in bulk: the place where the last, unfinished group begins, when
// it begins in this block. Walks back over a few characters and, at most, one line.
void DecodeCheck::findOpenGroup(const char *bytes, std::size_t n, std::uint64_t startColumn,
                                bool startAfterCr, bool anyBreak) {
    std::uint64_t open = significant_ % 4;
    if (open == 0) {
        return;
    }
    std::size_t at = n;
    std::uint64_t breaksAfter = 0;
    while (at > 0 && open > 0) {
        --at;
        if (bytes[at] == '\n' || bytes[at] == '\r') {
            const bool pairEnd =
                bytes[at] == '\n' && (at > 0 ? bytes[at - 1] == '\r' : startAfterCr);
            breaksAfter += pairEnd ? 0 : 1;
        } else {
            --open;
        }
    }
    if (open > 0) {
        return;  // it began in an earlier block, which noted it
    }
    std::size_t lineStart = anyBreak ? at : 0;
    while (lineStart > 0 && bytes[lineStart - 1] != '\n' && bytes[lineStart - 1] != '\r') {
        --lineStart;
    }
    // A line that began before the block began at the column the block started in.
    const std::uint64_t column = lineStart == 0 ? startColumn + at : 1 + (at - lineStart);
    const TextPlace place{offset_ - (n - at), line_ - breaksAfter, column};
    openGroup_ = place;
}

void DecodeCheck::feed(const char *bytes, std::size_t n) {
    // Large enough that the per-block work fades; small enough to stay in the cache.
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t at = 0; at < n; at += kBlock) {
        const std::size_t size = std::min(kBlock, n - at);
        const char *block = bytes + at;
        const auto *unsignedBlock = reinterpret_cast<const unsigned char *>(block);
        const BreakCounts counts =
            rules_.urlAlphabet ? countBreaksBytewise(unsignedBlock, size, tables::kInUrlAlphabet)
                               : countBreaks(unsignedBlock, size);
        if (counts.plain) {
            plainBlock(block, size, counts.breaks);
        } else {
            for (std::size_t i = 0; i < size; ++i) {
                scanCharacter(static_cast<unsigned char>(block[i]), 1);
            }
        }
    }
}

void DecodeCheck::feedDecoded(const char *bytes, std::size_t n, bool plain,
                              const LineBreaks &breaks) {
    if (plain) {
        plainBlock(bytes, n, breaks);
    } else {
        feed(bytes, n);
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

bool strictlyRefused(const DecodeCheck &check) {
    return check.foreignCount() > 0 || check.earlyPad() || check.thirdPad();
}

DecodeNote explainDecode(const DecodeCheck &check, bool decoded, std::uint64_t decodedBytes,
                         CheckedInput input, const NoteRules &rules) {
    const bool severalLines = check.lines() > 1;
    const char *units = input == CheckedInput::File ? "bytes" : "characters";
    const auto foreignText = [&] {
        const PlacedCharacter &first = *check.firstForeign();
        return characterText(first.code, input) + " at " + placeText(first.place, severalLines);
    };
    const bool tooFew = input == CheckedInput::File && decodedBytes < rules.shortestResult;
    if (!decoded || tooFew) {
        DecodeNote note{true, {}};
        if (check.length() < 2 && rules.shortestResult >= 2) {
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
        } else if (tooFew) {
            note.text = "decodes to " + count(decodedBytes, "byte", "bytes") + ", fewer than two";
        } else {
            note.text = "does not decode";
        }
        return note;
    }
    DecodeNote note{rules.strict && strictlyRefused(check), {}};
    const auto add = [&note](const std::string &warning) {
        note.text += (note.text.empty() ? "" : "; ") + warning;
    };
    if (check.foreignCount() > 0) {
        if (note.failed) {
            add(foreignText() + " is not a Base64 character");
        } else {
            add("decoded with " +
                count(check.foreignCount(), "character outside the Base64 alphabet",
                      "characters outside the Base64 alphabet") +
                " read as zero bits, the first " + foreignText());
        }
    }
    if (check.earlyPad()) {
        add("'=' at " + placeText(*check.earlyPad(), severalLines) +
            (note.failed ? " stands before the end"
                         : " stands before the end, so it pads nothing"));
    }
    if (check.thirdPad()) {
        add(count(check.padCount(), "'=' character", "'=' characters") +
            ": two at most pad the end, the third at " +
            placeText(*check.thirdPad(), severalLines));
    }
    return note;
}

}  // namespace kavrel::b64

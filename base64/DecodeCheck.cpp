/*
 * Tracks where each character of a Base64 text stands and what in it strict rules would refuse, as
 * the decoder reports characters one at a time (character, pass) or as bulk runs of alphabet
 * characters and breaks (plainRun), then turns those findings into one message. All three share
 * the offset, line and column counters and the CR flag that makes CR LF a single break. Each
 * refusal lowers bytesBeforeRefusal_ to the whole groups before it. Because plainRun never sees
 * its characters one by one, findOpenGroup works back from the run's end to place the unfinished
 * last group. explainDecode reads the finished check: on failure it picks one reason, on success
 * it joins warnings with "; ".
 */
#include "DecodeCheck.h"

#include <algorithm>
#include <cstdio>

#include "Base64Tables.h"

namespace kavrel::b64 {
namespace {

// How a place reads: "line 3, column 17, offset 160", or "offset 160" in a one-line text.
std::string placeText(const TextPlace &place, bool severalLines) {
    // Fits the longest case: three 20-digit numbers and their words take 83 characters plus the
    // terminator.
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

// Encodes by range into one to four bytes; U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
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
    // A file's byte above 0x7F is no character by itself, so only its value is shown, as "byte
    // 0xC3".
    if (input == CheckedInput::File && code >= 0x80) {
        std::snprintf(number, sizeof number, "byte 0x%02X", code);
        return number;
    }
    std::snprintf(number, sizeof number, "U+%04X", code);
    // Controls, space, DEL and C1 controls, soft hyphen, surrogates, the BOM and the spaces and
    // format marks of U+2000–U+200F and U+2028–U+202F would print nothing readable between quotes.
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

// Only exactly one takes the singular, so zero reads "0 bytes".
std::string count(std::uint64_t n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool DecodeCheck::isAlphabet(std::uint32_t code) const {
    const auto &alphabet = rules_.urlAlphabet ? tables::kInUrlAlphabet : tables::kInAlphabet;
    // Codes past the table's end are never alphabet, which keeps UTF-16 code points from indexing
    // out of range.
    return code < alphabet.size() && alphabet[code];
}

// The character the user wrote where the decoder read the URL-safe alphabet's stand-in.
std::uint32_t DecodeCheck::written(std::uint32_t code) const {
    return rules_.urlAlphabet ? tables::urlCounterpart(code) : code;
}

void DecodeCheck::character(std::uint32_t code, std::uint64_t units) {
    // Translated back first, so blanks, breaks and messages all see what the user typed.
    code = written(code);
    // Taken before the column and offset move, so a finding points at this character itself.
    const TextPlace place = here();
    // Skipped blanks move the place but count toward no group; they also end a CR, so CR, space,
    // LF makes two breaks.
    if (rules_.skipBlanks && (code == ' ' || code == '\t')) {
        afterCr_ = false;
        ++column_;
        offset_ += units;
        return;
    }
    if (code == '\n' || code == '\r') {
        // An LF right after a CR closes the same break: "a\r\nb" adds one line, "a\r\rb" two.
        if (!(code == '\n' && afterCr_)) {
            ++line_;
        }
        column_ = 1;
        afterCr_ = code == '\r';
        offset_ += units;
        return;
    }
    afterCr_ = false;
    // Every fourth significant character opens a group; after five, openGroup_ holds the fifth
    // one's place.
    if (significant_ % 4 == 0) {
        openGroup_ = place;
    }
    ++significant_;
    if (code == '=') {
        ++padCount_;
        ++trailingPads_;
        // Only the first "=" of a run is remembered, as that is where an early pad is placed if an
        // alphabet character follows.
        if (!pendingPad_) {
            pendingPad_ = place;
            pendingPadSignificant_ = significant_ - 1;
        }
        // Refused with the characters before this "=" and the two pads among them: in "QQ===" that
        // is refusedAt(4, 2), one byte.
        if (padCount_ == 3) {
            thirdPad_ = place;
            refusedAt(significant_ - 1, trailingPads_ - 1);
        }
    } else if (isAlphabet(code)) {
        trailingPads_ = 0;
        // Only the first early pad is kept; its refusal counts no pads, so "QQ=Q" gives
        // refusedAt(2, 0), zero bytes.
        if (pendingPad_ && !earlyPad_) {
            earlyPad_ = pendingPad_;
            refusedAt(pendingPadSignificant_, 0);
        }
        pendingPad_.reset();
    } else {
        // Pads right before a foreign character still count, then it ends the run of "=" like any
        // other character.
        refusedAt(significant_ - 1, trailingPads_);
        trailingPads_ = 0;
        // The test reads the count before incrementing it, so only the first foreign character
        // gets a place.
        if (foreignCount_++ == 0) {
            firstForeign_ = PlacedCharacter{place, code};
        }
    }
    ++column_;
    offset_ += units;
}

// Moves the place exactly as character() does for breaks and blanks, but nothing here counts as
// significant or is checked.
void DecodeCheck::pass(std::uint32_t code, std::uint64_t units) {
    if (code == '\n' || code == '\r') {
        if (!(code == '\n' && afterCr_)) {
            ++line_;
        }
        column_ = 1;
        afterCr_ = code == '\r';
    } else {
        afterCr_ = false;
        ++column_;
    }
    offset_ += units;
}

void DecodeCheck::plainRun(const char *bytes, std::size_t n, const LineBreaks &breaks,
                           std::size_t lineStart) {
    // Also keeps bytes[0] and bytes[n - 1] below from reading an empty run.
    if (n == 0) {
        return;
    }
    const std::uint64_t startColumn = column_;
    const bool startAfterCr = afterCr_;
    // A CR that ended what came before and an LF that begins this run are one break.
    const bool joinsCr = afterCr_ && bytes[0] == '\n';
    // Each CR and each LF adds a line, minus CR LF pairs counted twice, minus one more when the
    // run's first LF ends an earlier CR: after a CR, "\nAB\r\nCD" adds 1 + 2 - 1 - 1 = 1.
    line_ += breaks.crs + breaks.lfs - breaks.pairs - (joinsCr ? 1 : 0);
    // Every byte of the run that is not one of its breaks is an alphabet character and counts.
    const std::size_t characters = n - breaks.characters();
    significant_ += characters;
    // Without a break the column moves on by n; otherwise the last line began at lineStart: n = 10
    // and lineStart = 6 give column 5.
    column_ = breaks.characters() == 0 ? column_ + n : 1 + (n - lineStart);
    afterCr_ = bytes[n - 1] == '\r';
    // A run holds no "=", so any character in it makes a pending "=" early and ends the trailing
    // pads.
    if (characters > 0) {
        if (pendingPad_ && !earlyPad_) {
            earlyPad_ = pendingPad_;
            refusedAt(pendingPadSignificant_, 0);
        }
        pendingPad_.reset();
        trailingPads_ = 0;
    }
    offset_ += n;
    // Called after the counters are updated, since it works back from their totals at the run's
    // end.
    findOpenGroup(bytes, n, startColumn, startAfterCr, breaks.characters() > 0);
}

// Whole groups only; "=" at the end of the last one drop as many bytes.
void DecodeCheck::refusedAt(std::uint64_t significant, std::uint64_t pads) {
    // Pads can only end a group when the count is a multiple of four, and at most two drop bytes:
    // 8 characters with 2 pads give 6 - 2 = 4 bytes.
    const std::uint64_t dropped = significant % 4 == 0 ? std::min<std::uint64_t>(pads, 2) : 0;
    // The min keeps the subtraction from wrapping below zero, as with two "=" and no groups before
    // them.
    const std::uint64_t bytes = significant / 4 * 3 - std::min(dropped, significant / 4 * 3);
    // Keeps the smallest count seen, so the earliest refusal decides.
    bytesBeforeRefusal_ = std::min(bytesBeforeRefusal_.value_or(bytes), bytes);
}

std::uint64_t DecodeCheck::bytesBeforeRefusal(bool strict) const {
    const std::uint64_t dropped =
        significant_ % 4 == 0 ? std::min<std::uint64_t>(trailingPads_, 2) : 0;
    // Whole groups at the end, less the trailing padding: 8 significant characters ending in two
    // "=" give 4 bytes.
    const std::uint64_t whole = significant_ / 4 * 3 - std::min(dropped, significant_ / 4 * 3);
    // Lenient rules refuse only an unfinished group, which whole groups leave out already.
    return strict && bytesBeforeRefusal_ ? std::min(*bytesBeforeRefusal_, whole) : whole;
}

int DecodeCheck::droppedForEarlyPad() const {
    // The decoder's count covers every "=", so those at the end are taken off: dropped_ 2 with no
    // trailing "=" means 2 dropped for the early one.
    const auto atTheEnd = static_cast<int>(std::min<std::uint64_t>(trailingPads_, 2));
    return earlyPad_ ? std::max(0, dropped_ - atTheEnd) : 0;
}

// After a run taken in bulk: the place where the last, unfinished group begins, when
// it begins in this block. Walks back over a few characters and, at most, one line.
void DecodeCheck::findOpenGroup(const char *bytes, std::size_t n, std::uint64_t startColumn,
                                bool startAfterCr, bool anyBreak) {
    // The characters of the unfinished group: that many non-break bytes are walked back over.
    std::uint64_t open = significant_ % 4;
    if (open == 0) {
        return;
    }
    std::size_t at = n;
    std::uint64_t breaksAfter = 0;
    while (at > 0 && open > 0) {
        --at;
        if (bytes[at] == '\n' || bytes[at] == '\r') {
            // An LF after a CR, in the block or just before it, is the second half of a break and
            // adds no line.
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
    // Without a break in the block the line started before it; otherwise scan back to the previous
    // break.
    std::size_t lineStart = anyBreak ? at : 0;
    while (lineStart > 0 && bytes[lineStart - 1] != '\n' && bytes[lineStart - 1] != '\r') {
        --lineStart;
    }
    // A line that began before the block began at the column the block started in.
    const std::uint64_t column = lineStart == 0 ? startColumn + at : 1 + (at - lineStart);
    // The group's first byte lies n - at bytes before the end, and the lines after it are taken
    // back off.
    const TextPlace place{offset_ - (n - at), line_ - breaksAfter, column};
    openGroup_ = place;
}

bool strictlyRefused(const DecodeCheck &check) {
    return check.foreignCount() > 0 || check.earlyPad() || check.thirdPad();
}

DecodeNote explainDecode(const DecodeCheck &check, bool decoded, std::uint64_t decodedBytes,
                         CheckedInput input, const NoteRules &rules) {
    // One-line texts give places by offset alone.
    const bool severalLines = check.lines() > 1;
    const char *units = input == CheckedInput::File ? "bytes" : "characters";
    const auto foreignText = [&] {
        const PlacedCharacter &first = *check.firstForeign();
        return characterText(first.code, input) + " at " + placeText(first.place, severalLines);
    };
    // Only a file is held to the shortest result; a text's size is never refused here.
    const bool tooFew = input == CheckedInput::File && decodedBytes < rules.shortestResult;
    if (!decoded || tooFew) {
        DecodeNote note{true, {}};
        // The first reason that holds wins: too short, only breaks, an uneven count, a foreign
        // character in a text, too few bytes, then the general one.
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
    // Only strict rules fail a decode that succeeded; lenient ones keep the findings as warnings.
    DecodeNote note{rules.strict && strictlyRefused(check), {}};
    const auto add = [&note](const std::string &warning) {
        // Joined with "; " so the note stays one sentence.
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
        const std::string where = "'=' at " + placeText(*check.earlyPad(), severalLines);
        if (note.failed) {
            add(where + " stands before the end");
        } else if (const int dropped = check.droppedForEarlyPad(); dropped > 0) {
            add(where + " stands before the end and still counts as padding: the last " +
                count(static_cast<std::uint64_t>(dropped), "decoded byte was",
                      "decoded bytes were") +
                " dropped");
        } else {
            add(where + " stands before the end, so it pads nothing");
        }
    }
    if (check.thirdPad()) {
        add(count(check.padCount(), "'=' character", "'=' characters") +
            ": two at most pad the end, the third at " +
            placeText(*check.thirdPad(), severalLines));
    }
    return note;
}

}  // namespace kavrel::b64

// Why a Base64 text did not decode, or what it decoded with: the first problem of each
// kind with its place, noted by the decoder in the same pass that decodes, without keeping
// any of the text. The decoding rules stay the decoder's; this only keeps what it saw.
// Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "LineBreaks.h"

namespace kavrel::b64 {

// A place in the text. Lines end at LF, at CR LF, or at a CR alone.
struct TextPlace {
    std::uint64_t offset = 0;  // characters (a file's bytes) before it
    std::uint64_t line = 1;
    std::uint64_t column = 1;  // characters since the line began, plus one
};

// One character (or, in a file, one byte) and where it stands.
struct PlacedCharacter {
    TextPlace place;
    std::uint32_t code = 0;  // the character's code point, or the byte's value
};

// What the text is checked against, where it differs from the program's own rules.
struct CheckRules {
    bool urlAlphabet = false;  // "-" and "_" are Base64, "+" and "/" are not
    bool skipBlanks = false;   // spaces and tabs are passed over, as line breaks are
};

// The findings of one decode, told to it by the decoder as it goes: the characters it took
// one at a time, and the runs of alphabet characters and line breaks it took in bulk. It
// never reads the text itself.
class DecodeCheck {
public:
    explicit DecodeCheck(CheckRules rules = {}) : rules_(rules) {}

    // One character as the user wrote it (in a file, one byte), `units` long in the text's
    // offsets: UTF-16 units for a text, 1 for a file's byte. With the URL-safe alphabet the
    // decoder reads "+" for "-" and "/" for "_" and the other way round; it tells the
    // character it read, and the check names the one written.
    void character(std::uint32_t code, std::uint64_t units = 1);
    // A character that stands before the Base64 and is not decoded (a data: URI's prefix,
    // a PEM block's armour): it moves the place on, as a line break or a skipped blank does.
    void pass(std::uint32_t code, std::uint64_t units = 1);
    // A run of only alphabet characters and line breaks, one byte each, with its breaks
    // and where its last line begins (0 when it has no break).
    void plainRun(const char *run, std::size_t n, const LineBreaks &breaks, std::size_t lineStart);
    // "=" the decoder adds at the end where the user left them out (the URL-safe
    // alphabet's padding): they pad the end as if written, without a place in the text.
    void padAddedAtTheEnd(int count) { trailingPads_ += static_cast<std::uint64_t>(count); }
    // The decoder's verdict at the end: how many bytes the "=" signs made it drop.
    void setDroppedBytes(int bytes) { dropped_ = bytes; }
    int droppedBytes() const { return dropped_; }

    std::uint64_t length() const { return offset_; }
    std::uint64_t lines() const { return line_; }
    // Characters other than CR and LF (and skipped blanks), which decoding counts.
    std::uint64_t significant() const { return significant_; }
    // Where the last group of four begins, when the characters do not fill it.
    const std::optional<TextPlace> &openGroup() const { return openGroup_; }

    // Characters outside the alphabet, "=" and line breaks excluded.
    std::uint64_t foreignCount() const { return foreignCount_; }
    const std::optional<PlacedCharacter> &firstForeign() const { return firstForeign_; }
    // A "=" with alphabet characters after it, which does not stand at the end.
    const std::optional<TextPlace> &earlyPad() const { return earlyPad_; }
    std::uint64_t padCount() const { return padCount_; }
    // The "=" written since the last other character: the padding the text ends with.
    std::uint64_t trailingPads() const { return trailingPads_; }
    // The third "=": two at most pad the end.
    const std::optional<TextPlace> &thirdPad() const { return thirdPad_; }
    // The bytes dropped for "=" signs that do not stand at the end: the decoder counts
    // "=" wherever it stands.
    int droppedForEarlyPad() const;
    // The bytes that the whole groups before the first refused character decode to, their
    // padding dropped: where a stream that cannot be taken back ends when a decode is
    // refused. Strict rules refuse a character outside the alphabet and a misplaced or
    // third "="; any rules refuse an unfinished last group.
    std::uint64_t bytesBeforeRefusal(bool strict) const;

private:
    TextPlace here() const { return {offset_, line_, column_}; }
    std::uint32_t written(std::uint32_t code) const;
    // Strict rules refuse a character with `significant` characters before it, the last
    // `pads` of them "=".
    void refusedAt(std::uint64_t significant, std::uint64_t pads);
    bool isAlphabet(std::uint32_t code) const;
    void findOpenGroup(const char *bytes, std::size_t n, std::uint64_t startColumn,
                       bool startAfterCr, bool anyBreak);

    CheckRules rules_;
    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
    bool afterCr_ = false;  // the last character was a CR: an LF next ends no new line
    std::uint64_t significant_ = 0;
    std::uint64_t foreignCount_ = 0;
    std::optional<PlacedCharacter> firstForeign_;
    std::uint64_t padCount_ = 0;
    std::uint64_t trailingPads_ = 0;           // "=" since the last other character
    std::optional<TextPlace> pendingPad_;      // the first "=" since the last alphabet character
    std::uint64_t pendingPadSignificant_ = 0;  // characters before it
    std::optional<std::uint64_t> bytesBeforeRefusal_;
    std::optional<TextPlace> earlyPad_;
    std::optional<TextPlace> thirdPad_;
    std::optional<TextPlace> openGroup_;
    int dropped_ = 0;
};

// What a decode has to say: why it failed, or what it decoded with. Empty when it decoded
// cleanly.
struct DecodeNote {
    bool failed = false;
    std::string text;  // one sentence, without a final full stop
};

enum class CheckedInput { File, Text };

// How a decode is judged beyond its own success: the program's windows refuse results of
// fewer than two bytes and only warn of characters outside the alphabet and a misplaced
// "="; strict rules refuse those, and a script may take any size.
struct NoteRules {
    bool strict = false;
    std::uint64_t shortestResult = 2;  // bytes, for a file
};

// Explains a decode of the checked text: `decoded` whether it succeeded, `decodedBytes`
// how many bytes it gave. A file counts bytes, a text characters.
DecodeNote explainDecode(const DecodeCheck &check, bool decoded, std::uint64_t decodedBytes,
                         CheckedInput input, const NoteRules &rules = {});

// Whether strict rules refuse what the check has seen so far.
bool strictlyRefused(const DecodeCheck &check);

// Whether lenient rules let through something the user should hear of: characters read as
// zero bits, or a "=" before the end.
inline bool letThrough(const DecodeCheck &check) {
    return check.foreignCount() > 0 || check.earlyPad() || check.thirdPad();
}

}  // namespace kavrel::b64

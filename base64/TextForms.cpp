/*
 * Recognises the form of a text by skipping its leading blanks (and, for a whole text, its
 * trailing ones), then trying a data: URI, then a PEM block, then, for a whole text only, a JSON
 * Web Token, and otherwise taking all of it as plain Base64. Each recogniser fills one
 * RecognisedText with the stretches to decode and what the note needs, and judgeAlphabet looks
 * only at those stretches. The same templates serve char16_t text and the char bytes of a file;
 * describeForm turns the result into the note.
 */
#include "TextForms.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace kavrel::b64 {
namespace {

// A character's code, a file's byte as 0 to 255.
template <typename Char>
std::uint32_t code(Char c) {
    // Through the unsigned type a char byte 0xFF becomes 255 rather than a sign-extended value.
    return static_cast<std::make_unsigned_t<Char>>(c);
}

template <typename Char>
bool isBlank(Char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Char>
bool isUrlSafeCharacter(Char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

template <typename Char>
char lowerAscii(Char c) {
    const std::uint32_t u = code(c);
    // Anything beyond ASCII becomes 0x7F, which no lowercase word here contains, so a wide
    // character never matches a letter by truncation.
    return u >= 'A' && u <= 'Z' ? static_cast<char>(u - 'A' + 'a')
                                : (u < 0x80 ? static_cast<char>(u) : '\x7f');
}

// Whether text[at, ...) begins with `word`, ASCII case ignored.
template <typename Char>
bool startsWith(const Char *text, std::size_t n, std::size_t at, std::string_view word) {
    // The room left after `at`, zero when `at` is past n, so the subtraction cannot wrap.
    if (n - std::min(at, n) < word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lowerAscii(text[at + k]) != word[k]) {
            return false;
        }
    }
    return true;
}

template <typename Char>
std::string ascii(const Char *text, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        // Labels and media types keep only ASCII; each other character becomes "?".
        out += code(text[i]) < 0x80 ? static_cast<char>(code(text[i])) : '?';
    }
    return out;
}

// The start of the line after the one at `at`, or n.
template <typename Char>
std::size_t nextLine(const Char *text, std::size_t n, std::size_t at) {
    while (at < n && text[at] != '\n' && text[at] != '\r') {
        ++at;
    }
    // A CR LF pair is one break: from 0 in "ab\r\ncd" the result is 4.
    if (at < n && text[at] == '\r') {
        ++at;
    }
    if (at < n && text[at] == '\n') {
        ++at;
    }
    return at;
}

template <typename Char>
std::size_t findPemEnd(const Char *text, std::size_t n, std::size_t from) {
    for (std::size_t at = from; at < n; at = nextLine(text, n, at)) {
        if (startsWith(text, n, at, "-----end")) {
            return at;
        }
    }
    return n;
}

template <typename Char>
void judgeAlphabet(const Char *text, RecognisedText &found) {
    bool url = false;
    bool standard = false;
    for (const TextRange &part : found.parts) {
        for (std::size_t i = part.begin; i < part.end; ++i) {
            // Only characters inside the parts count, so a data: header or PEM armour cannot sway
            // the verdict.
            url = url || text[i] == '-' || text[i] == '_';
            standard = standard || text[i] == '+' || text[i] == '/';
        }
    }
    // With both pairs present the URL-safe flag stays off and the text is read by the old rules.
    found.urlAlphabet = url && !standard;
    found.mixedAlphabets = url && standard;
}

// A data: URI with ";base64" before its comma.
template <typename Char>
bool recogniseDataUri(const Char *text, std::size_t n, std::size_t start, std::size_t end,
                      RecognisedText &found) {
    if (!startsWith(text, n, start, "data:")) {
        return false;
    }
    const std::size_t header = start + 5;
    std::size_t comma = header;
    // A blank ends the scan as well as a comma, so "data:" followed by a space before any comma is
    // not a data: URI.
    while (comma < end && text[comma] != ',' && !isBlank(text[comma])) {
        ++comma;
    }
    constexpr std::string_view kMarker = ";base64";
    // The length test keeps comma - kMarker.size() from reaching back before the header.
    if (comma == end || text[comma] != ',' || comma - header < kMarker.size() ||
        !startsWith(text, n, comma - kMarker.size(), kMarker)) {
        return false;
    }
    std::size_t typeEnd = header;
    while (typeEnd < comma && text[typeEnd] != ';') {
        ++typeEnd;
    }
    found.form = TextForm::DataUri;
    // "data:;base64,QQ==" has no type and gets "text/plain"; "data:image/png;base64,..." gives
    // "image/png".
    found.mediaType = typeEnd == header ? "text/plain" : ascii(text, header, typeEnd);
    found.parts = {{comma + 1, end}};
    return true;
}

// "-----BEGIN LABEL-----", optional "Name: value" header lines and a blank line, the
// Base64, then "-----END LABEL-----".
template <typename Char>
bool recognisePem(const Char *text, std::size_t n, std::size_t start, std::size_t end,
                  RecognisedText &found) {
    if (!startsWith(text, n, start, "-----begin ")) {
        return false;
    }
    const std::size_t labelStart = start + 11;
    std::size_t labelEnd = labelStart;
    // The label stops at its first "-", and "-----" must follow right there, so a label holding a
    // hyphen is not PEM.
    while (labelEnd < end && text[labelEnd] != '-' && text[labelEnd] != '\r' &&
           text[labelEnd] != '\n') {
        ++labelEnd;
    }
    if (!startsWith(text, n, labelEnd, "-----")) {
        return false;
    }
    // Bounded by end rather than n, so trailing blanks of a whole text stay outside the block.
    std::size_t body = nextLine(text, end, labelEnd);
    // Header lines (RFC 1421): each holds a colon, and a blank line ends them.
    bool headers = false;
    for (std::size_t line = body; line < end;) {
        const std::size_t next = nextLine(text, end, line);
        // The first line without a colon ends the headers, and body is left pointing at it.
        const bool colon = std::find(text + line, text + next, ':') != text + next;
        if (!colon) {
            break;
        }
        headers = true;
        line = body = next;
    }
    // The blank line is skipped only after headers; with none, the first line after the armour is
    // already Base64.
    if (headers && body < end && (text[body] == '\r' || text[body] == '\n')) {
        body = nextLine(text, end, body);
    }
    const std::size_t stop = findPemEnd(text, end, body);
    found.form = TextForm::Pem;
    found.label = ascii(text, labelStart, labelEnd);
    found.parts = {{body, stop}};
    // Without an "-----END" line before end the stretch runs to the end, and endFound says so.
    found.endFound = stop < end;
    for (std::size_t at = start; at < end; at = nextLine(text, end, at)) {
        // Every line from start that begins a block counts; the result is at least 1.
        found.pemBlocks += startsWith(text, n, at, "-----begin ") ? 1u : 0u;
    }
    found.pemBlocks = std::max<std::size_t>(found.pemBlocks, 1);
    return true;
}

// header.payload.signature, each URL-safe without padding; the header is JSON, so it
// begins with "eyJ" ('{"').
template <typename Char>
bool recogniseToken(const Char *text, std::size_t start, std::size_t end, RecognisedText &found) {
    // The length test guards the reads of text[start + 1] and text[start + 2].
    if (end - start < 5 || text[start] != 'e' || text[start + 1] != 'y' || text[start + 2] != 'J') {
        return false;
    }
    std::size_t dots[2];
    std::size_t count = 0;
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] == '.') {
            if (count == 2) {
                return false;
            }
            dots[count++] = i;
        } else if (!isUrlSafeCharacter(text[i])) {
            return false;
        }
    }
    // The payload must not be empty; the signature may be.
    if (count != 2 || dots[1] == dots[0] + 1) {
        return false;
    }
    found.form = TextForm::Token;
    found.parts = {{start, dots[0]}, {dots[0] + 1, dots[1]}};
    // Characters after the second dot; describeForm turns 43 of them into 43 * 3 / 4 = 32 bytes.
    found.signatureLength = end - dots[1] - 1;
    found.urlAlphabet = true;
    return true;
}

template <typename Char>
RecognisedText recognise(const Char *text, std::size_t n, bool whole) {
    RecognisedText found;
    std::size_t start = 0;
    while (start < n && isBlank(text[start])) {
        ++start;
    }
    std::size_t end = n;
    // Trailing blanks are cut only from a whole text: a file's first block may stop anywhere.
    while (whole && end > start && isBlank(text[end - 1])) {
        --end;
    }
    if (recogniseDataUri(text, n, start, end, found) || recognisePem(text, n, start, end, found)) {
        judgeAlphabet(text, found);
        return found;
    }
    // A token is tried only on a whole text, since a block could cut it short.
    if (whole && recogniseToken(text, start, end, found)) {
        return found;
    }
    // Plain Base64 is decoded as it stands, blanks and all, as it always was.
    found.parts = {{0, n}};
    judgeAlphabet(text, found);
    return found;
}

std::string count(std::size_t n, const char *one, const char *many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

RecognisedText recogniseText(const char16_t *text, std::size_t n, bool whole) {
    return recognise(text, n, whole);
}

RecognisedText recogniseText(const char *text, std::size_t n, bool whole) {
    return recognise(text, n, whole);
}

std::size_t pemEnd(const char *text, std::size_t n) {
    return findPemEnd(text, n, 0);
}

std::string describeForm(const RecognisedText &text, int padsAdded) {
    std::vector<std::string> said;
    switch (text.form) {
        case TextForm::Plain:
            break;
        case TextForm::DataUri:
            said.push_back("data: URI, " + text.mediaType);
            break;
        case TextForm::Pem:
            said.push_back("PEM block " + text.label +
                           (text.pemBlocks > 1
                                ? " (the first of " + std::to_string(text.pemBlocks) + ")"
                                : std::string()));
            break;
        case TextForm::Token:
            said.push_back("JSON Web Token: header and payload, one per line; its signature of " +
                           count(text.signatureLength * 3 / 4, "byte", "bytes") + " is not shown");
            // A token's note ends here: neither alphabet nor padding is mentioned.
            return said.front();
    }
    if (text.urlAlphabet) {
        said.push_back("URL-safe alphabet");
    }
    if (padsAdded > 0) {
        said.push_back("no padding");
    }
    std::string joined;
    for (const std::string &each : said) {
        // Plain standard Base64 with no pads added gives an empty note.
        joined += (joined.empty() ? "" : ", ") + each;
    }
    return joined;
}

}  // namespace kavrel::b64

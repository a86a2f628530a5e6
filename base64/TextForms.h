// What a text handed to Decode is, beyond plain Base64: a data: URI, a PEM block, a JSON
// Web Token, Base64 in the URL-safe alphabet, or text whose "=" padding was left off. Each
// form is recognised only where the text leaves no doubt (a data: prefix with ";base64",
// armour lines, three dot-separated URL-safe segments, "-" or "_" with no "+" or "/"), so
// that plain standard Base64 decodes exactly as it always did. Works on the characters of
// a text (char16_t) or the bytes of a file (char). Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavrel::b64 {

enum class TextForm { Plain, DataUri, Pem, Token };

// A stretch of the text: [begin, end).
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct RecognisedText {
    TextForm form = TextForm::Plain;
    // The Base64 to decode: one stretch, or a token's header and payload. For a file's
    // first block, the end of the last stretch is the block's end unless a PEM block's
    // end line stands in it (endFound).
    std::vector<TextRange> parts;
    bool endFound = true;
    bool urlAlphabet = false;         // "-" and "_" and no "+" or "/"
    bool mixedAlphabets = false;      // both pairs: no single alphabet, read by the old rules
    std::string mediaType;            // a data: URI's ("image/png"), "text/plain" when none
    std::string label;                // a PEM block's ("CERTIFICATE")
    std::size_t pemBlocks = 0;        // PEM blocks in the text; the first is decoded
    std::size_t signatureLength = 0;  // a token's third segment, in characters
};

// Recognises the form of text[0, n). `whole` says whether that is all of it; otherwise it
// is a file's first block, and the alphabet is judged on it alone.
RecognisedText recogniseText(const char16_t *text, std::size_t n, bool whole);
RecognisedText recogniseText(const char *text, std::size_t n, bool whole);

// Where the line "-----END" begins in text[0, n), or n when it is not there.
std::size_t pemEnd(const char *text, std::size_t n);

// The note that says what was recognised, such as "URL-safe alphabet, no padding" or
// "data: URI, image/png"; `padsAdded` tells how many "=" the decoder supplied. Empty for
// plain Base64 decoded as it stands.
std::string describeForm(const RecognisedText &text, int padsAdded);

}  // namespace kavrel::b64

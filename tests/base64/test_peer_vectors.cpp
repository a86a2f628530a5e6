// Other implementations' published test vectors, run through this engine: RFC 4648
// section 10; Go's encoding/base64 tests (src/encoding/base64/base64_test.go: pairs,
// bigtest, TestDecodeCorrupt, TestNewLineCharacters, TestDecoderIssue15656); CPython's
// Lib/test/test_base64.py (test_b64encode, test_b64decode, test_b64decode_invalid_chars)
// and Lib/test/test_binascii.py (test_base64_strict_mode). Where our rules differ, the
// row says what we do: line breaks are skipped anywhere; another character outside the
// alphabet reads as zero bits and keeps its place in the count of four (the windows warn,
// kavrelcli's strict rules refuse it, as they refuse a misplaced or third "="); the
// unused bits of the last group are not checked; the windows and files refuse results
// under two bytes, which the stream itself still decodes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base64Codec.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"

using namespace kavrel::b64;

namespace {

struct EncodeRow {
    const char *source;
    std::string bytes;
    std::string text;  // one line; ours breaks it after every 72 characters
};

TEST(PeerVectors, EncodeAsThePeersDo) {
    const EncodeRow rows[] = {
        {"RFC 4648", "", ""},
        {"RFC 4648", "f", "Zg=="},
        {"RFC 4648", "fo", "Zm8="},
        {"RFC 4648", "foo", "Zm9v"},
        {"RFC 4648", "foob", "Zm9vYg=="},
        {"RFC 4648", "fooba", "Zm9vYmE="},
        {"RFC 4648", "foobar", "Zm9vYmFy"},
        {"Go pairs", "\x14\xfb\x9c\x03\xd9\x7e", "FPucA9l+"},
        {"Go pairs", "\x14\xfb\x9c\x03\xd9", "FPucA9k="},
        {"Go pairs", "\x14\xfb\x9c\x03", "FPucAw=="},
        {"Go pairs", "sure.", "c3VyZS4="},
        {"Go pairs", "leasure.", "bGVhc3VyZS4="},
        {"Go pairs", "easure.", "ZWFzdXJlLg=="},
        {"Go pairs", "asure.", "YXN1cmUu"},
        {"Go bigtest", "Twas brillig, and the slithy toves",
         "VHdhcyBicmlsbGlnLCBhbmQgdGhlIHNsaXRoeSB0b3Zlcw=="},
        {"CPython", "www.python.org", "d3d3LnB5dGhvbi5vcmc="},
        {"CPython", std::string("\0", 1), "AA=="},
        {"CPython", "abcd", "YWJjZA=="},
        {"CPython",
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#0^&*();:<>,. []{}",
         "YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXpBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWjAxMjM0NTY3ODkh"
         "QCMwXiYqKCk7Ojw+LC4gW117fQ=="},
    };
    for (const EncodeRow &row : rows) {
        std::string text(encodedLength(row.bytes.size()), '\0');
        encode(reinterpret_cast<const std::uint8_t *>(row.bytes.data()), row.bytes.size(),
               text.data());
        std::string expected;
        for (std::size_t at = 0; at < row.text.size(); at += kLineChars) {
            expected += row.text.substr(at, kLineChars);
            expected += expected.size() % kLineTotal == kLineChars ? "\r\n" : "";
        }
        EXPECT_EQ(text, expected) << row.source << ": " << row.text;
    }
}

struct DecodeRow {
    const char *source;
    std::string text;
    std::optional<std::string> bytes;  // what the stream decodes, or nothing
    bool strictRefuses;                // kavrelcli's strict rules refuse it
    const char *ours;                  // where we differ from the peer, what we do
};

std::string zeros(std::size_t n) {
    return std::string(n, '\0');
}

TEST(PeerVectors, DecodeAsOurRulesRead) {
    using B = std::optional<std::string>;
    const B none;
    const DecodeRow rows[] = {
        {"RFC 4648", "", none, false, "an empty text decodes to nothing: no result"},
        {"RFC 4648", "Zg==", B("f"), false, "one byte: the windows and files refuse it"},
        {"RFC 4648", "Zm8=", B("fo"), false, ""},
        {"RFC 4648", "Zm9v", B("foo"), false, ""},
        {"RFC 4648", "Zm9vYg==", B("foob"), false, ""},
        {"RFC 4648", "Zm9vYmE=", B("fooba"), false, ""},
        {"RFC 4648", "Zm9vYmFy", B("foobar"), false, ""},
        {"Go pairs", "FPucA9l+", B("\x14\xfb\x9c\x03\xd9\x7e"), false, ""},
        {"Go bigtest", "VHdhcyBicmlsbGlnLCBhbmQgdGhlIHNsaXRoeSB0b3Zlcw==",
         B("Twas brillig, and the slithy toves"), false, ""},
        // Go's TestDecodeCorrupt: its error offsets, and ours.
        {"Go corrupt", "\n", none, false, "nothing but a line break: no result"},
        {"Go corrupt", "AAA=\n", B(zeros(2)), false, ""},
        {"Go corrupt", "AAAA\n", B(zeros(3)), false, ""},
        {"Go corrupt", "!!!!", B(zeros(3)), true, "Go: error at 0; '!' reads as zero bits"},
        {"Go corrupt", "====", B(zeros(1)), true, "Go: error at 0; '=' reads as zero bits"},
        {"Go corrupt", "x===", B("\xc4"), true, "Go: error at 1; a third '=' is refused"},
        {"Go corrupt", "=AAA", B(zeros(2)), true, "Go: error at 0; an early '=' is refused"},
        {"Go corrupt", "A=AA", B(zeros(2)), true, "Go: error at 1"},
        {"Go corrupt", "AA=A", B(zeros(2)), true, "Go: error at 2"},
        {"Go corrupt", "AA==A", none, false, ""},
        {"Go corrupt", "AAA=AAAA", B(zeros(5)), true, "Go: error at 4; the '=' still pads"},
        {"Go corrupt", "AAAAA", none, false, ""},
        {"Go corrupt", "AAAAAA", none, false, ""},
        {"Go corrupt", "A=", none, false, ""},
        {"Go corrupt", "A==", none, false, ""},
        {"Go corrupt", "AA=", none, false, ""},
        {"Go corrupt", "AA==", B(zeros(1)), false, ""},
        {"Go corrupt", "AAA=", B(zeros(2)), false, ""},
        {"Go corrupt", "AAAA", B(zeros(3)), false, ""},
        {"Go corrupt", "AAAAAA=", none, false, ""},
        {"Go corrupt", "YWJjZA=====", none, false, ""},
        {"Go corrupt", "A!\n", none, false, ""},
        {"Go corrupt", "A=\n", none, false, ""},
        // Go's TestNewLineCharacters: breaks anywhere, also between the two "=".
        {"Go newlines", "c3VyZQ==\r", B("sure"), false, ""},
        {"Go newlines", "c3VyZQ==\r\n", B("sure"), false, ""},
        {"Go newlines", "c3V\ryZ\nQ==", B("sure"), false, ""},
        {"Go newlines", "c3V\nyZ\rQ==", B("sure"), false, ""},
        {"Go newlines", "c3VyZQ\n==", B("sure"), false, ""},
        {"Go newlines", "c3VyZQ=\r\n\r\n=", B("sure"), false, ""},
        {"Go issue 15656", "WvLTlMrX9NpYDQlEIFlnDB==",
         B("\x5a\xf2\xd3\x94\xca\xd7\xf4\xda\x58\x0d\x09\x44\x20\x59\x67\x0c"), false,
         "Go's Strict refuses the unused bits; we do not check them"},
        // CPython's test_b64decode and test_b64decode_invalid_chars (validate=False drops
        // what is not Base64; validate=True refuses it, line breaks too).
        {"CPython", "d3d3LnB5dGhvbi5vcmc=", B("www.python.org"), false, ""},
        {"CPython", "YWJj\n", B("abc"), false, "validate=True refuses the LF; we skip it"},
        {"CPython", "YWJj\nYWI=", B("abcab"), false, ""},
        {"CPython", "abc", none, false, ""},
        {"CPython", "%3d==", none, false, "'%' keeps its place: 5 characters, no result"},
        {"CPython", "[==", none, false, ""},
        {"CPython", "YW]3=", none, false, "']' keeps its place: 5 characters, no result"},
        {"CPython", "@@", none, false, ""},
        {"CPython", "!", none, false, ""},
        // CPython's strict mode (test_base64_strict_mode) and its errors in every mode.
        {"CPython strict", "ab==a", none, false, ""},
        {"CPython strict", "ab==\n", B("i"), false, "a break after the padding is skipped"},
        {"CPython strict", "abc=====", B(std::string("i\xb7\0\0", 4)), true,
         "the third '=' is refused"},
        {"CPython strict", "\nab==", B("i"), false, ""},
        {"CPython strict", "a\nb==", B("i"), false, ""},
        {"CPython strict", "====", B(zeros(1)), true, ""},
        {"CPython strict", "ab=c=", none, false, ""},
        {"CPython strict", "abcd====", B(std::string("i\xb7\x1d\0", 4)), true, ""},
        {"CPython strict", "a=b=", B("h\x06"), true,
         "CPython: incorrect padding; we read the early '=' as zero bits"},
        {"CPython strict", "A\tB\nC ??DE", none, false, ""},
    };
    for (const DecodeRow &row : rows) {
        DecodeStream stream;
        std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(row.text.size()) +
                                      DecodeStream::kMaxFinishOutput);
        const std::size_t fed = stream.feed(row.text.data(), row.text.size(), out.data());
        const DecodeStream::Outcome outcome = stream.finish(out.data() + fed);
        const std::string where = std::string(row.source) + ": " + row.text + " (" + row.ours + ")";
        ASSERT_EQ(outcome.decoded, row.bytes.has_value()) << where;
        if (outcome.decoded) {
            EXPECT_EQ(std::string(out.begin(),
                                  out.begin() + static_cast<std::ptrdiff_t>(fed + outcome.written)),
                      *row.bytes)
                << where;
            EXPECT_EQ(strictlyRefused(stream.check()), row.strictRefuses) << where;
        }
    }
}

}  // namespace

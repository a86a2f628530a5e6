// The explanation of a decode: why a text did not decode, with the place of the first
// problem, and what a decode that succeeded read as zero bits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"
#include "FileConversion.h"

using namespace kavrel::b64;

namespace {

struct NoteCase {
    const char *name;
    std::string text;  // fed as a file's bytes
    bool decoded;
    std::uint64_t decodedBytes;
    bool failed;
    const char *note;
};

// What the decoding stream notes about a text given as a file's bytes, in pieces of
// `piece` characters, with its verdict told at the end as the file conversion tells it.
struct Checked {
    DecodeCheck check;
    DecodeStream::Outcome outcome;
};
Checked decodeChecked(const std::string &text, std::size_t piece = 1 << 20,
                      const Kernels &kernels = activeKernels()) {
    DecodeStream stream(kernels);
    std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(piece) +
                                  DecodeStream::kMaxFinishOutput);
    for (std::size_t at = 0; at < text.size(); at += piece) {
        stream.feed(text.data() + at, std::min(piece, text.size() - at), out.data());
    }
    const DecodeStream::Outcome outcome = stream.finish(out.data());
    return {stream.check(), outcome};
}

// The same notes taken one character at a time, as the decoder takes the characters its
// kernels stop at.
DecodeCheck checkOneByOne(const std::string &text) {
    DecodeCheck check;
    for (const char c : text) {
        check.character(static_cast<unsigned char>(c));
    }
    return check;
}

TEST(DecodeCheck, TellsWhereAndWhy) {
    const NoteCase cases[] = {
        {"clean", "YWJj\r\nZA==", true, 4, false, ""},
        {"one byte", "Y", false, 0, true, "fewer than two bytes"},
        {"line breaks only", "\r\n\r\n", false, 0, true, "nothing but line breaks"},
        {"a group short", "YWJj\r\nZA=\r\n", false, 0, true,
         "7 bytes without line breaks, not whole groups of four: 1 byte missing or 3 bytes too "
         "many; the unfinished group begins at line 2, column 1, offset 6"},
        {"a group across a lone CR", "Yz\rY", false, 0, true,
         "3 bytes without line breaks, not whole groups of four: 1 byte missing or 3 bytes too "
         "many; the unfinished group begins at line 1, column 1, offset 0"},
        {"a stray byte makes the count", "YWJj\xc3\xa9ZA==", false, 0, true,
         "10 bytes without line breaks, not whole groups of four: 2 bytes missing or 2 bytes "
         "too many; the unfinished group begins at offset 8; the first character outside the "
         "Base64 alphabet is byte 0xC3 at offset 4"},
        {"one decoded byte", "QQ==", true, 1, true, "decodes to 1 byte, fewer than two"},
        {"a character read as zero bits", "YWJj\r\nZ!==", true, 4, false,
         "decoded with 1 character outside the Base64 alphabet read as zero bits, the first "
         "'!' (U+0021) at line 2, column 2, offset 7"},
        {"a tab", "YW\tj", true, 3, false,
         "decoded with 1 character outside the Base64 alphabet read as zero bits, the first "
         "U+0009 at offset 2"},
        // The decoder counts "=" wherever it stands: here it drops "BC" of "ABC".
        {"'=' before the end drops bytes", "QQ==QUJD", true, 4, false,
         "'=' at offset 2 stands before the end and still counts as padding: the last 2 "
         "decoded bytes were dropped"},
        {"one '=' of two before the end", "QQ==QUJ=", true, 4, false,
         "'=' at offset 2 stands before the end and still counts as padding: the last 1 "
         "decoded byte was dropped; 3 '=' characters: two at most pad the end, the third at "
         "offset 7"},
        {"'=' before the end, the end padded", "YW=jZA==", true, 4, false,
         "'=' at offset 2 stands before the end, so it pads nothing; 3 '=' characters: two at "
         "most pad the end, the third at offset 7"},
        {"lone CR ends a line", "YW\rJj\rZ!==", true, 4, false,
         "decoded with 1 character outside the Base64 alphabet read as zero bits, the first "
         "'!' (U+0021) at line 3, column 2, offset 7"},
        // Endings mixed: the CR of a CR LF taken one at a time, its LF by a kernel.
        {"mixed endings", "HANZRkBeWYyG7\rYe\rcDg\r\nN0wSw\r\ndHB/aF\rYGJKP5E\r\nZzi6iBk24z7e/YE/c",
         false, 0, true,
         "53 bytes without line breaks, not whole groups of four: 3 bytes missing or 1 byte too "
         "many; the unfinished group begins at line 7, column 17, offset 61"},
    };
    for (const NoteCase &c : cases) {
        const Checked checked = decodeChecked(c.text);
        EXPECT_EQ(checked.outcome.decoded, c.decoded) << c.name;
        EXPECT_EQ(checked.outcome.total, c.decodedBytes) << c.name;
        const DecodeNote note =
            explainDecode(checked.check, c.decoded, c.decodedBytes, CheckedInput::File);
        EXPECT_EQ(note.failed, c.failed) << c.name;
        EXPECT_EQ(note.text, c.note) << c.name;
    }
}

// Counted by hand: where the first "!" of a text stands, and how many lines it has.
struct ByHand {
    TextPlace firstBang;
    std::uint64_t lines = 1;
};
ByHand countByHand(const std::string &text) {
    ByHand hand;
    TextPlace place;
    bool found = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '!' && !found) {
            hand.firstBang = place;
            found = true;
        }
        ++place.offset;
        if (text[i] == '\n' || text[i] == '\r') {
            const bool secondHalf = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
            place.line += secondHalf ? 0 : 1;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    hand.lines = place.line;
    return hand;
}

// Texts of lines ending in CR, LF and CR LF mixed, with a stray character somewhere and
// now and then a "=" inside, decoded in random pieces on every kernel: the places the
// decoder notes are the ones counted by hand, and its notes are what taking every
// character one at a time notes.
TEST(DecodeCheck, PlacesAreRightWithMixedEndingsInAnyPieces) {
    std::mt19937 random(7);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t lines = 1 + random() % (round % 3 == 0 ? 8 : 120);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t length = random() % 2 == 0 ? 72 : 1 + random() % 100;
            for (std::size_t i = 0; i < length; ++i) {
                text += alphabet[random() % alphabet.size()];
            }
            text += breaks[random() % 3];
        }
        text[random() % text.size()] = '!';
        if (round % 4 == 1) {
            text[random() % text.size()] = '=';
        }
        text.resize(text.size() - random() % 3);
        const ByHand hand = countByHand(text);
        DecodeCheck single = checkOneByOne(text);
        for (const Kernels *kernels : availableKernels()) {
            const std::size_t piece = 1 + random() % (round % 2 == 0 ? 40 : 9000);
            const Checked checked = decodeChecked(text, piece, *kernels);
            const std::string where = "round " + std::to_string(round) + ", " + kernels->name +
                                      ", pieces of " + std::to_string(piece);
            EXPECT_EQ(checked.check.lines(), hand.lines) << where;
            if (checked.check.firstForeign()) {
                const TextPlace &place = checked.check.firstForeign()->place;
                EXPECT_EQ(place.line, hand.firstBang.line) << where;
                EXPECT_EQ(place.column, hand.firstBang.column) << where;
                EXPECT_EQ(place.offset, hand.firstBang.offset) << where;
            }
            EXPECT_EQ(checked.check.significant(), single.significant()) << where;
            // What the "=" signs dropped is the decoder's verdict, not a place.
            single.setDroppedBytes(checked.check.droppedBytes());
            for (const bool decoded : {false, true}) {
                EXPECT_EQ(explainDecode(checked.check, decoded, 9, CheckedInput::File).text,
                          explainDecode(single, decoded, 9, CheckedInput::File).text)
                    << where;
            }
        }
    }
}

// Writes a text into a file of the test's temporary folder and gives its path. The runs
// for each kernel go at once and share that folder: each run names its files its own way.
std::string fileWith(const char *name, const char *text) {
    static const std::string run = std::to_string(std::random_device{}()) + '-';
    const std::string path = ::testing::TempDir() + run + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        std::fputs(text, file);
        std::fclose(file);
    }
    return path;
}

// The file conversion carries the explanation for the caller.
TEST(DecodeCheck, TheFileConversionCarriesIt) {
    const char *name = "kavrel-decode-check-in.b64";
    const std::string path = fileWith(name, "YWJj\r\nZA=\r\n");
    const FileConversion result =
        convertFile(Direction::Decode, Endpoint::file(path), Endpoint::file(path + ".out"), false);
    EXPECT_EQ(result.outcome, FileOutcome::NotDecodable);
    EXPECT_TRUE(result.note.failed);
    EXPECT_EQ(result.note.text.rfind("7 bytes without line breaks", 0), 0u) << result.note.text;
    std::remove(path.c_str());
}

// The URL-safe alphabet may leave its "=" out: the decoder adds them, and an early "="
// is blamed only for what the added ones do not drop.
TEST(DecodeCheck, AddedUrlPaddingIsNotBlamedOnAnEarlyPad) {
    const struct {
        const char *text;
        const char *note;
    } rows[] = {
        {"QQ=AQQ", "'=' at offset 2 stands before the end, so it pads nothing"},
        {"QQ=AQQ==",
         "'=' at offset 2 stands before the end, so it pads nothing; 3 '=' "
         "characters: two at most pad the end, the third at offset 7"},
        {"QQ=AQUJ", "'=' at offset 2 stands before the end, so it pads nothing"},
        {"QQ==QUJD",
         "'=' at offset 2 stands before the end and still counts as padding: the "
         "last 2 decoded bytes were dropped"},
    };
    ConversionRules rules;
    rules.urlAlphabet = true;
    for (const auto &row : rows) {
        const std::string path = fileWith("kavrel-url-pads.b64", row.text);
        const FileConversion result =
            convertFile(Direction::Decode, Endpoint::file(path), Endpoint::file(path + ".out"),
                        false, kDefaultBlockBytes, {}, rules);
        EXPECT_EQ(result.note.text, row.note) << row.text;
        std::remove(path.c_str());
    }
}

}  // namespace

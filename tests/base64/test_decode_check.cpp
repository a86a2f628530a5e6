// The explanation of a decode: why a text did not decode, with the place of the first
// problem, and what a decode that succeeded read as zero bits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

DecodeNote explainFile(const std::string &text, bool decoded, std::uint64_t bytes) {
    DecodeCheck check;
    check.feed(text.data(), text.size());
    return explainDecode(check, decoded, bytes, CheckedInput::File);
}

TEST(DecodeCheck, TellsWhereAndWhy) {
    const NoteCase cases[] = {
        {"clean", "YWJj\r\nZA==", true, 4, false, ""},
        {"one byte", "Y", false, 0, true, "fewer than two bytes"},
        {"line breaks only", "\r\n\r\n", false, 0, true, "nothing but line breaks"},
        {"a group short", "YWJj\r\nZA=\r\n", false, 0, true,
         "7 bytes without line breaks, not whole groups of four: 1 byte missing or 3 bytes too "
         "many; the unfinished group begins at line 2, column 1, offset 6"},
        {"a group across a lone CR, counted in bulk", "Yz\rY", false, 0, true,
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
        {"'=' before the end", "QQ==QUJD", true, 4, false,
         "'=' at offset 2 stands before the end, so it pads nothing"},
        {"three '='", "YW=jZA==", true, 4, false,
         "'=' at offset 2 stands before the end, so it pads nothing; 3 '=' characters: two at "
         "most pad the end, the third at offset 7"},
        {"lone CR ends a line", "YW\rJj\rZ!==", true, 4, false,
         "decoded with 1 character outside the Base64 alphabet read as zero bits, the first "
         "'!' (U+0021) at line 3, column 2, offset 7"},
    };
    for (const NoteCase &c : cases) {
        const DecodeNote note = explainFile(c.text, c.decoded, c.decodedBytes);
        EXPECT_EQ(note.failed, c.failed) << c.name;
        EXPECT_EQ(note.text, c.note) << c.name;
    }
}

TEST(DecodeCheck, TextCountsCharactersAndShowsThem) {
    const std::u16string text = u"YWJj\r\n\u00e9\U0001F600A=";
    DecodeCheck check;
    check.feed(text.data(), text.size());
    EXPECT_EQ(check.significant(), 8u) << "a surrogate pair is one character";
    EXPECT_EQ(explainDecode(check, false, 0, CheckedInput::Text).text,
              "'\u00e9' (U+00E9) at line 2, column 1, offset 6 is not a Base64 character, and "
              "the system code page stores it in more than one byte");
    EXPECT_EQ(explainDecode(check, true, 6, CheckedInput::Text).text,
              "decoded with 2 characters outside the Base64 alphabet read as zero bits, the "
              "first '\u00e9' (U+00E9) at line 2, column 1, offset 6");
}

// Blocks of plain text are counted in bulk; what they find must be what looking at every
// character one by one finds, wherever the problems and the block edges fall.
TEST(DecodeCheck, BulkCountingAgreesWithCharacterByCharacter) {
    std::mt19937 random(7);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const std::size_t lines = 50 + random() % 200;
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t length = 1 + random() % 100;
            for (std::size_t i = 0; i < length; ++i) {
                text += alphabet[random() % alphabet.size()];
            }
            const char *breaks[] = {"\r\n", "\n", "\r"};
            text += breaks[random() % 3];
        }
        // Now and then a problem somewhere: a stray character, a "=" inside.
        if (round % 2 == 1) {
            text[random() % text.size()] = "!=\t"[round % 3];
        }
        text.resize(text.size() - random() % 3);
        // In bulk by its own counting, and by the decoder's as the file conversion feeds it.
        DecodeCheck bulk;
        DecodeCheck fromDecoder;
        DecodeStream stream;
        const std::size_t piece = 1 + random() % 9000;
        std::vector<std::uint8_t> out(DecodeStream::maxFeedOutput(piece));
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::size_t size = std::min(piece, text.size() - at);
            bulk.feed(text.data() + at, size);
            stream.feed(text.data() + at, size, out.data());
            fromDecoder.feedDecoded(text.data() + at, size, stream.lastFeed().plain,
                                    stream.lastFeed().breaks);
        }
        DecodeCheck single;
        const std::u16string wide(text.begin(), text.end());
        single.feed(wide.data(), wide.size());
        for (const bool decoded : {false, true}) {
            const std::string expected = explainDecode(single, decoded, 9, CheckedInput::File).text;
            EXPECT_EQ(explainDecode(bulk, decoded, 9, CheckedInput::File).text, expected)
                << "round " << round;
            EXPECT_EQ(explainDecode(fromDecoder, decoded, 9, CheckedInput::File).text, expected)
                << "round " << round;
        }
        EXPECT_EQ(bulk.lines(), single.lines()) << "round " << round;
        EXPECT_EQ(fromDecoder.lines(), single.lines()) << "round " << round;
    }
}

// The file conversion carries the explanation for the caller.
TEST(DecodeCheck, TheFileConversionCarriesIt) {
    const char *name = "kavrel-decode-check-in.b64";
    const std::string path = ::testing::TempDir() + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("YWJj\r\nZA=\r\n", file);
    std::fclose(file);
    const FileConversion result =
        convertFile(Direction::Decode, Endpoint::file(path), Endpoint::file(path + ".out"), false);
    EXPECT_EQ(result.outcome, FileOutcome::NotDecodable);
    EXPECT_TRUE(result.note.failed);
    EXPECT_EQ(result.note.text.rfind("7 bytes without line breaks", 0), 0u) << result.note.text;
    std::remove(path.c_str());
}

}  // namespace

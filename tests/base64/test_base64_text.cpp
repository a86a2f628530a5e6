// Text conversions of clsBASE64: results, success flags and the layout helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QString>
#include <QStringEncoder>

#include "Base64Codec.h"
#include "PlatformText.h"
#include "Reference.h"
#include "SystemCodePage.h"
#include "TextBytes.h"
#include "clsBASE64.h"

namespace {

QString x(qsizetype n) {
    return QString(n, u'x');
}
QString repeat(const char *s, qsizetype n) {
    return QString::fromLatin1(s).repeated(n);
}

constexpr int kAnyCodePage = 0;
constexpr int kUtf8 = 65001;
constexpr int kWindows1252 = 1252;

// The system's code page, as far as these tests tell them apart.
int systemCodePageHere() {
    const QByteArray bytes = QStringEncoder(QStringConverter::System).encode(u"\u00e9\u20ac");
    return bytes == "\xc3\xa9\xe2\x82\xac" ? kUtf8 : bytes == "\xe9\x80" ? kWindows1252 : -1;
}

struct Case {
    const char *name;
    QString input;
    QString expected;
    bool success;
    int codePage = kAnyCodePage;  // the rows for text beyond ASCII hold on that code page only
};

bool skipped(int codePage) {
    return codePage != kAnyCodePage && codePage != systemCodePageHere();
}

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class EncodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(EncodeTest, GivesTextAndFlag) {
    if (skipped(GetParam().codePage)) {
        GTEST_SKIP() << "for another code page";
    }
    clsBASE64 engine;
    EXPECT_EQ(engine.Encode(GetParam().input), GetParam().expected);
    EXPECT_EQ(engine.IsEncSuccess(), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodeTest,
    ::testing::Values(
        // refused: fewer than two characters
        Case{"empty", "", "", false}, Case{"one character", "a", "", false},
        // RFC 4648 style examples, padded
        Case{"two", "ab", "YWI=", true}, Case{"three", "abc", "YWJj", true},
        Case{"four", "abcd", "YWJjZA==", true},
        // line breaks: full lines end in CR LF, the last line may be full too
        Case{"54 bytes, one full line", x(54), repeat("eHh4", 18) + "\r\n", true},
        Case{"53 bytes pad out to a full line", x(53), repeat("eHh4", 17) + "eHg=\r\n", true},
        Case{"55 bytes", x(55), repeat("eHh4", 18) + "\r\neA==", true},
        Case{"108 bytes, two lines", x(108), (repeat("eHh4", 18) + "\r\n").repeated(2), true},
        // the system code page makes the bytes: UTF-8 on Linux, the ANSI code page on Windows
        Case{"non-ASCII", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "w6l0w6k=", true, kUtf8},
        Case{"non-ASCII in Windows-1252", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "6XTp", true,
             kWindows1252}));

class DecodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeTest, GivesTextAndFlag) {
    if (skipped(GetParam().codePage)) {
        GTEST_SKIP() << "for another code page";
    }
    clsBASE64 engine;
    EXPECT_EQ(engine.Decode(GetParam().input), GetParam().expected);
    EXPECT_EQ(engine.IsDecSuccess(), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeTest,
    ::testing::Values(
        Case{"plain", "YWJjZA==", "abcd", true},
        // line breaks are dropped first, CR LF and lone LF or CR alike
        Case{"CR LF", "YWJj\r\nZA==", "abcd", true}, Case{"lone LF", "YWJj\nZA==", "abcd", true},
        Case{"lone CR", "YWJj\rZA==", "abcd", true},
        // refused: too short, not a multiple of four, only line breaks
        Case{"length 5", "YWJjZ", "", false}, Case{"one character", "Q", "", false},
        // a last group whose "=" were left off, wholly or in part, is completed
        Case{"length 7", "YWJjZA=", "abcd", true}, Case{"length 6", "YWJjZA", "abcd", true},
        Case{"length 6 over lines", "YWJj\r\nZGU\r\n", "abcde", true},
        Case{"unpadded after a foreign character", "YW!jZA", "", false},
        Case{"unpadded after an early '='", "QQ==QUJDQQ", "", false}, Case{"empty", "", "", false},
        Case{"only CR LF", "\r\n", "", false}, Case{"only line breaks", "\r\n\r\n\n", "", false},
        Case{"a space counts", "YW Jj", "", false},
        // no validation: outside the alphabet is zero bits
        Case{"not the alphabet", "!!!!", QString(3, QChar(0)), true},
        Case{"space as zero bits", "YW J", "a`\t", true},
        // "=" anywhere sets the pad count, wherever it stands
        Case{"== in the middle", "QQ==QUJD", QString::fromLatin1("A\0\0A", 4), true},
        Case{"== across a line break", "YWJjZA=\r\n=", "abcd", true},
        Case{"single = drops one", "YWI=", "ab", true},
        // multi-byte text: the characters take more bytes than groups of four allow
        Case{"multi-byte character", QString::fromUtf8("YW\xc3\xa9j"), "", false, kUtf8},
        Case{"four of them fill two groups", QString::fromUtf8("\xc3\xa9").repeated(4),
             QString(6, QChar(0)), true, kUtf8},
        Case{"UTF-8 back to text", "w6l0w6k=", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), true, kUtf8},
        Case{"Windows-1252 back to text", "6XTp", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), true,
             kWindows1252},
        // the pad bytes go before the bytes become text: dropping characters
        // afterwards would take the whole "\xc3\xa9" pair instead of two bytes
        Case{"pad dropped as bytes", "QQ==w6nD", QString::fromLocal8Bit(QByteArray("A\0\0\xc3", 4)),
             true}));

TEST(Flags, EachConversionSetsOnlyItsOwnFlag) {
    clsBASE64 engine;
    EXPECT_FALSE(engine.IsEncSuccess());
    EXPECT_FALSE(engine.IsDecSuccess());

    engine.Decode("YWJj");
    engine.Encode("a");  // fails
    EXPECT_FALSE(engine.IsEncSuccess());
    EXPECT_TRUE(engine.IsDecSuccess());

    engine.Encode("ab");
    engine.Decode("Q");  // fails
    EXPECT_TRUE(engine.IsEncSuccess());
    EXPECT_FALSE(engine.IsDecSuccess());
}

TEST(RoundTrip, RandomTextsMatchTheReferenceAndComeBack) {
    clsBASE64 engine;
    for (qsizetype n : {2, 3, 4, 52, 53, 54, 55, 107, 108, 109, 1000, 65536 + 7}) {
        // Latin-1 range text is plain ASCII here, so bytes and characters match one to one.
        QByteArray bytes = kavrel::test::randomBytes(n, static_cast<std::uint32_t>(n));
        for (char &c : bytes) {
            c = static_cast<char>(0x20 + (static_cast<unsigned char>(c) % 0x5F));
        }
        const QString text = QString::fromLatin1(bytes);
        const QString encoded = engine.Encode(text);
        EXPECT_EQ(encoded.toLatin1(), kavrel::test::referenceEncode(bytes)) << n;
        EXPECT_EQ(engine.Decode(encoded), text) << n;
        EXPECT_TRUE(engine.IsDecSuccess());
    }
}

// Long texts are converted piece by piece; the bytes must be those of the whole text in
// the system code page, wherever a surrogate pair or a lone half falls.
TEST(Encode, LongTextGivesTheBytesOfTheWholeText) {
    const QChar high(0xD83D), low(0xDE00);
    const QString piece(65535, u'x');  // the next character ends a 64 Ki piece
    const QString texts[] = {
        piece + high + low + QStringLiteral("tail"),         // a pair across the piece boundary
        piece + u'y' + low,                                  // a lone low half opening a piece
        piece + high,                                        // a lone high half at the very end
        piece + high + high + low + QStringLiteral("tail"),  // a lone half, then a pair
        piece + high + u'x',
        QStringLiteral("ab") + high,
        QStringLiteral("ab") + high + QStringLiteral("cd"),
        piece + piece + QString::fromUtf8("\xc3\xa9\xe2\x82\xac"),
    };
    clsBASE64 engine;
    for (const QString &text : texts) {
        // The whole text's bytes in one go; a text the code page cannot hold whole (emoji
        // in Windows-1252) goes as UTF-8.
        QStringEncoder whole(kavrel::b64::systemCodePageHolds(text) ? kavrel::b64::systemCodePage()
                                                                    : QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless);
        const QByteArray bytes = whole.encode(text);
        EXPECT_EQ(engine.Encode(text).toLatin1(), kavrel::test::referenceEncode(bytes))
            << text.size();
        EXPECT_TRUE(engine.IsEncSuccess());
    }
}

// Decoding the whole text in one go, as the rules read: the check for long texts, which
// the engine decodes piece by piece.
QString wholeTextDecode(const QString &data, bool &ok) {
    ok = false;
    QString text = data;
    text.remove(u'\r').remove(u'\n');
    // A last group of two or three characters whose "=" were left off, wholly or in part,
    // is completed when the text is otherwise Base64.
    QString body = text;
    while (body.endsWith(u'=')) {
        body.chop(1);
    }
    const bool alphabetOnly = std::all_of(body.begin(), body.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'+' || c == u'/');
    });
    if (alphabetOnly && (body.size() % 4 == 2 || body.size() % 4 == 3) &&
        text.size() - body.size() < 4 - body.size() % 4) {
        text = body + QString(4 - body.size() % 4, u'=');
    }
    if (data.size() < 2 || text.isEmpty() || text.size() % 4 != 0) {
        return QString();
    }
    const kavrel::test::WholeDecode whole = kavrel::test::referenceDecode(text.toLocal8Bit());
    ok = whole.decoded;
    return ok ? kavrel::test::localText(whole.bytes) : QString();
}

TEST(Decode, LongTextGivesWhatTheWholeTextGives) {
    const QChar high(0xD83D), low(0xDE00);
    const QString lines = clsBASE64().Encode(QString(200000, u'k') + QString::fromUtf8("\xc3\xa9"));
    const QString piece(65535, u'Q');  // the next character ends a 64 Ki piece
    const QString texts[] = {
        lines,                                         // CR LF lines, padded
        piece + QStringLiteral("Q"),                   // 65536 characters
        piece + QString::fromUtf8("\xc3\xa9") + "QQ",  // two bytes at the boundary
        piece + QString::fromUtf8("\xc3\xa9") + "QQQ",
        piece + high + low + "QQ",                // a pair across the boundary
        piece + high + high + low + "Q",          // a lone half before a pair
        piece + QStringLiteral("=\r\n=QQ"),       // "==" across a line break
        piece + QStringLiteral("Q\r\n") + piece,  // line breaks do not count
        piece + QStringLiteral("QQ"),             // not a whole number of groups
        QString(70000, u'\n') + QStringLiteral("QUJD"),
        // multi-byte characters across the boundary: whole groups of bytes, and not
        QString(65534, u'Q') + QString::fromUtf8("\xc3\xa9").repeated(4) + "QQ",
        piece + QString::fromUtf8("\xc3\xa9"),
    };
    clsBASE64 engine;
    for (const QString &text : texts) {
        bool ok = false;
        const QString expected = wholeTextDecode(text, ok);
        EXPECT_EQ(engine.Decode(text), expected) << text.size();
        EXPECT_EQ(engine.IsDecSuccess(), ok) << text.size();
    }
    bool ok = false;
    wholeTextDecode(texts[std::size(texts) - 2], ok);
    EXPECT_TRUE(ok) << "the table holds a multi-byte text that decodes";
}

TEST(Span, BreaksAfterEvery76thCharacter) {
    clsBASE64 engine;
    EXPECT_EQ(engine.Span(""), "");
    EXPECT_EQ(engine.Span(x(75)), x(75));
    EXPECT_EQ(engine.Span(x(76)), x(76) + "\r\n");
    EXPECT_EQ(engine.Span(x(77)), x(76) + "\r\nx");
    EXPECT_EQ(engine.Span(x(152)), x(76) + "\r\n" + x(76) + "\r\n");
    // Existing line breaks count like any other character.
    EXPECT_EQ(engine.Span("\r\n" + x(75)), "\r\n" + x(74) + "\r\nx");
}

TEST(UnSpan, RemovesCrLfPairsAndOuterSpaces) {
    clsBASE64 engine;
    EXPECT_EQ(engine.UnSpan("  YWJj\r\nZA==  "), "YWJjZA==");
    EXPECT_EQ(engine.UnSpan("YWJj\nZA=="), "YWJj\nZA==");
    EXPECT_EQ(engine.UnSpan("YWJj\rZA==\r"), "YWJj\rZA==\r");
    EXPECT_EQ(engine.UnSpan("\tYW Jj\t"), "\tYW Jj\t");
    EXPECT_EQ(engine.UnSpan(""), "");
    const QString spanned = engine.Span(x(200));
    EXPECT_EQ(engine.UnSpan(spanned), x(200));
}

}  // namespace

// The decoded bytes read as text exactly as QString::fromLocal8Bit reads them: a leading
// byte-order mark dropped, and what the code page cannot read replaced where it stands.
TEST(Decode, BytesBecomeTextAsTheSystemReadsThem) {
    const QByteArray cases[] = {
        QByteArray("\xef\xbb\xbf"
                   "after a BOM"),
        QByteArray("\xff\xfe\x80 invalid bytes"),
        QByteArray("ends inside a character \xe2\x82"),
        QByteArray("overlong \xc0\xaf and surrogate \xed\xa0\x80"),
        QByteArray("\xe4\xb8\xad\xe6\x96\x87 several bytes each"),
        // megabytes of characters of several bytes, with and without ASCII between them,
        // read in pieces; a byte-order mark inside the text stays
        QByteArray("\xe4\xb8\xad").repeated(1024 * 1024) + "\xff",
        QByteArray("\xe4\xb8\xad a\xc3").repeated(400 * 1024) + "\xef\xbb\xbf",
        QByteArray(1024 * 1024, 'a') + "\xef\xbb\xbf" + QByteArray(10, 'b'),
    };
    for (const QByteArray &bytes : cases) {
        clsBASE64 engine;
        const QString decoded = engine.Decode(QString::fromLatin1(bytes.toBase64()));
        EXPECT_TRUE(engine.IsDecSuccess());
        // UTF-8 beyond ASCII is read as UTF-8 on every system, the rest as the system reads
        // it (the same on UTF-8 systems).
        const QString expected = kavrel::b64::isUtf8BeyondAscii(
                                     bytes.constData(), static_cast<std::size_t>(bytes.size()))
                                     ? QString::fromUtf8(bytes)
                                     : QString::fromLocal8Bit(bytes);
        EXPECT_EQ(decoded, expected) << bytes.toHex().toStdString();
    }
}

// No character is lost: a text the system code page holds goes as its code-page bytes
// (as stored files rely on), one it cannot hold as UTF-8 with a note; both decode back to
// themselves on any system.
TEST(Encode, KeepsEveryCharacterAndSaysWhenItUsedUtf8) {
    struct Row {
        QString text;
        bool beyondEveryCodePage;
    };
    const Row rows[] = {
        {QString::fromUtf8("Hello \xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"), true},
        {QString::fromUtf8("Hello \xc3\xa9"), false},
        {QStringLiteral("plain ASCII"), false},
    };
    for (const Row &row : rows) {
        clsBASE64 engine;
        const QString encoded = engine.Encode(row.text);
        ASSERT_TRUE(engine.IsEncSuccess()) << row.text.toStdString();
        const bool asUtf8 = row.beyondEveryCodePage && !kavrel::test::systemCodePageIsUtf8();
        const QByteArray bytes = asUtf8 || kavrel::test::systemCodePageIsUtf8()
                                     ? row.text.toUtf8()
                                     : QStringEncoder(QStringConverter::System).encode(row.text);
        EXPECT_EQ(encoded, QString::fromLatin1(bytes.toBase64())) << row.text.toStdString();
        EXPECT_EQ(engine.EncodeNote().contains("UTF-8"), asUtf8) << row.text.toStdString();
        EXPECT_EQ(engine.Decode(encoded), row.text) << row.text.toStdString();
    }
}

TEST(TextBytes, TellsUtf8BeyondAsciiFromEverythingElse) {
    const std::pair<QByteArray, bool> rows[] = {
        {"ascii only", false},
        {"caf\xc3\xa9", true},
        {"\xe6\x97\xa5\xf0\x9f\x98\x80", true},
        {"caf\xe9", false},           // Windows-1252
        {"\xc0\xaf", false},          // overlong
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
        {"ends inside \xe2\x82", false},
    };
    for (const auto &[bytes, expected] : rows) {
        EXPECT_EQ(kavrel::b64::isUtf8BeyondAscii(bytes.constData(),
                                                 static_cast<std::size_t>(bytes.size())),
                  expected)
            << bytes.toHex().toStdString();
    }
}

// The explanation names a text's characters and places as the user sees them, whatever
// bytes the code page gives them: one character each, offsets in UTF-16 units, also past
// the pieces a long text is decoded in.
TEST(Decode, ExplainsCharactersWhereTheUserSeesThem) {
    struct Case {
        const char *name;
        QString text;
        bool decoded;
        QString explanation;
        int codePage = kAnyCodePage;
    };
    const QString manyA(70000, u'A');
    const Case cases[] = {
        {"characters beyond ASCII read as zero bits", u"YWJj\r\n\u00e9\U0001F600A="_qs, true,
         u"decoded with 2 characters outside the Base64 alphabet read as zero bits, the first "
         "'\u00e9' (U+00E9) at line 2, column 1, offset 6"_qs,
         kUtf8},
        {"characters not whole groups", u"YWJj\u00e9A="_qs, false,
         u"7 characters without line breaks, not whole groups of four: 1 character missing or 3 "
         "characters too many; the unfinished group begins at offset 4; the first character "
         "outside the Base64 alphabet is '\u00e9' (U+00E9) at offset 4"_qs},
        {"bytes not whole groups", u"YWJj\u00e9A=="_qs, false,
         u"'\u00e9' (U+00E9) at offset 4 is not a Base64 character, and the system code page "
         "stores it in more than one byte"_qs,
         kUtf8},
        {"past the first piece, after a surrogate pair", manyA + u"\U0001F600\r\n\u00e9!A"_qs, true,
         u"decoded with 3 characters outside the Base64 alphabet read as zero bits, the first "
         "'\U0001F600' (U+1F600) at line 1, column 70001, offset 70000"_qs,
         kUtf8},
    };
    for (const Case &c : cases) {
        if (skipped(c.codePage)) {
            continue;
        }
        clsBASE64 engine;
        engine.Decode(c.text);
        EXPECT_EQ(engine.IsDecSuccess(), c.decoded) << c.name;
        EXPECT_EQ(engine.DecodeExplanation().toStdString(), c.explanation.toStdString()) << c.name;
    }
}

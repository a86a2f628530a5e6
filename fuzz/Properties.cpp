#include "Properties.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base64Codec.h"
#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"
#include "FileConversion.h"
#include "FuzzSupport.h"
#include "Reference.h"
#include "TextForms.h"
#include "clsBASE64.h"

namespace kavrel::fuzz {
namespace {

bool inAlphabet(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

// The character test written out independently: blanks removed, then the alphabet,
// with "=" allowed in the last two positions.
bool looksLikeBase64(const QString &text) {
    if (text.isEmpty()) {
        return false;
    }
    QString s;
    for (QChar c : text) {
        if (c != u' ' && c != u'\r' && c != u'\n' && c != u'\t') {
            s += c;
        }
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!inAlphabet(s[i].unicode()) && !(s[i] == u'=' && i >= s.size() - 2)) {
            return false;
        }
    }
    return true;
}

// Decode as the rules read for a whole text: the characters without CR and LF, then
// their bytes in the system code page, must both come in groups of four.
// A last group of two or three characters whose "=" were left off is completed when the
// text is otherwise Base64.
QString referenceTextDecode(const QString &text, bool &ok) {
    ok = false;
    QString chars = text;
    chars.remove(u'\r').remove(u'\n');
    QString body = chars;
    while (body.endsWith(u'=')) {
        body.chop(1);
    }
    const bool alphabetOnly =
        std::all_of(body.begin(), body.end(), [](QChar c) { return inAlphabet(c.unicode()); });
    if (alphabetOnly && (body.size() % 4 == 2 || body.size() % 4 == 3) &&
        chars.size() - body.size() < 4 - body.size() % 4) {
        chars = body + QString(4 - body.size() % 4, u'=');
    }
    // Characters, not UTF-16 units: a surrogate pair is one.
    if (text.size() < 2 || chars.isEmpty() || chars.toUcs4().size() % 4 != 0) {
        return QString();
    }
    const test::WholeDecode decoded = test::referenceDecode(chars.toLocal8Bit());
    if (!decoded.decoded) {
        return QString();
    }
    ok = true;
    return QString::fromLocal8Bit(decoded.bytes);
}

// The text through a decoding stream on the given kernels, in pieces of `piece`.
test::WholeDecode decodeInPieces(const b64::Kernels &kernels, const QByteArray &text,
                                 std::size_t piece) {
    b64::DecodeStream stream(kernels);
    QByteArray bytes;
    std::vector<std::uint8_t> out(b64::DecodeStream::maxFeedOutput(piece));
    for (std::size_t at = 0; at < static_cast<std::size_t>(text.size()); at += piece) {
        const std::size_t size = std::min(piece, static_cast<std::size_t>(text.size()) - at);
        const std::size_t m = stream.feed(text.constData() + at, size, out.data());
        bytes.append(reinterpret_cast<const char *>(out.data()), static_cast<qsizetype>(m));
    }
    const b64::DecodeStream::Outcome outcome = stream.finish(out.data());
    if (!outcome.decoded) {
        return {false, {}};
    }
    bytes.append(reinterpret_cast<const char *>(out.data()),
                 static_cast<qsizetype>(outcome.written));
    return {true, bytes};
}

bool sameRun(const b64::DecodeRun &a, const b64::DecodeRun &b) {
    return a.read == b.read && a.written == b.written && a.lineStart == b.lineStart &&
           a.breaks.crs == b.breaks.crs && a.breaks.lfs == b.breaks.lfs &&
           a.breaks.pairs == b.breaks.pairs;
}

// The stream's notes, in pieces on the given kernels, against the same notes taken one
// character at a time.
void checkNotes(const b64::Kernels &kernels, const QByteArray &bytes, std::size_t piece) {
    b64::DecodeStream stream(kernels);
    std::vector<std::uint8_t> out(b64::DecodeStream::maxFeedOutput(piece) +
                                  b64::DecodeStream::kMaxFinishOutput);
    for (std::size_t at = 0; at < static_cast<std::size_t>(bytes.size()); at += piece) {
        const std::size_t length = std::min(piece, static_cast<std::size_t>(bytes.size()) - at);
        stream.feed(bytes.constData() + at, length, out.data());
    }
    stream.finish(out.data());
    b64::DecodeCheck single;
    for (const char byte : bytes) {
        single.character(static_cast<unsigned char>(byte));
    }
    single.setDroppedBytes(stream.check().droppedBytes());
    const b64::DecodeCheck &notes = stream.check();
    require(notes.lines() == single.lines() && notes.significant() == single.significant() &&
                notes.length() == single.length(),
            "the stream counts lines and characters as one character at a time does");
    for (const bool decoded : {false, true}) {
        require(explainDecode(notes, decoded, 2, b64::CheckedInput::File).text ==
                    explainDecode(single, decoded, 2, b64::CheckedInput::File).text,
                "the stream's notes explain as one character at a time does");
    }
}

}  // namespace

void checkDecoding(const QByteArray &bytes, std::size_t piece, std::size_t block) {
    const QString text = QString::fromLatin1(bytes);
    clsBASE64 engine;
    bool ok = false;
    const QString expected = referenceTextDecode(text, ok);
    const QString decoded = engine.Decode(text);
    // Texts Decode recognises as another form (URL-safe, a data: URI, a PEM block, a
    // token) are not read by the plain rules this reference models.
    const b64::RecognisedText form =
        b64::recogniseText(QStringView(text).utf16(), static_cast<std::size_t>(text.size()), true);
    if (form.form == b64::TextForm::Plain && !form.urlAlphabet) {
        require(decoded == expected, "Decode gives the whole text's decoding");
        require(engine.IsDecSuccess() == ok, "Decode's flag is the whole text's");
    }
    require(engine.IsBase64(text) == looksLikeBase64(text), "IsBase64 judges characters");

    // Every kernel this CPU runs stops where the portable one stops, with the same bytes
    // and line breaks, and decodes the whole text in pieces as the rules read.
    const auto n = static_cast<std::size_t>(bytes.size());
    const std::vector<char> chars(bytes.begin(), bytes.end());  // exactly sized for ASan
    std::vector<std::uint8_t> portable(n / 4 * 3 + b64::kDecodeScratch);
    const b64::DecodeRun expectedRun =
        b64::portableKernels().decodeLines(chars.data(), n, portable.data());
    const test::WholeDecode whole = test::referenceDecode(bytes);
    for (const b64::Kernels *kernels : b64::availableKernels()) {
        std::vector<std::uint8_t> out(portable.size());
        const b64::DecodeRun run = kernels->decodeLines(chars.data(), n, out.data());
        require(sameRun(run, expectedRun), "every kernel stops where the portable one stops");
        require(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(run.written),
                           portable.begin()),
                "every kernel decodes what the portable one decodes");
        require(decodeInPieces(*kernels, bytes, piece) == whole,
                "the decoding stream of every kernel decodes as the rules read");
        checkNotes(*kernels, bytes, piece);
    }

    // The file decoder against the whole text's decoding. A new output each time: an
    // existing one is replaced safely, with a flush to disk that would cost more than
    // everything else here.
    const QString in = scratch("decode.in");
    const QString out = scratch("decode.out");
    writeFile(in, bytes);
    QFile::remove(out);
    const b64::FileConversion result =
        b64::convertFile(b64::Direction::Decode, endpoint(in), endpoint(out), true, block);
    const bool shouldWrite = bytes.size() >= 2 && whole.decoded && whole.bytes.size() >= 2;
    require((result.outcome == b64::FileOutcome::Written) == shouldWrite,
            "DecodeFile writes exactly when the text decodes to two bytes or more");
    if (shouldWrite) {
        require(readFile(out) == whole.bytes, "DecodeFile writes the decoding");
    } else {
        require(!QFile::exists(out), "a failed DecodeFile writes nothing");
    }
    if (bytes.size() >= 2) {
        require(result.converted.has_value() && *result.converted == whole.decoded,
                "DecodeFile's flag is the one Decode would give");
    }
}

void checkRoundTrip(const QByteArray &bytes, std::size_t block, bool throughFiles) {
    const auto n = static_cast<std::size_t>(bytes.size());
    const auto *raw = reinterpret_cast<const std::uint8_t *>(bytes.constData());

    // In memory: the text Qt's encoder gives, laid out in lines, and back.
    std::vector<char> text(b64::encodedLength(n));
    b64::encode(raw, n, text.data());
    const QByteArray encoded(text.data(), static_cast<qsizetype>(text.size()));
    require(encoded == test::referenceEncode(bytes), "encode gives the reference text");
    const auto lines = n / b64::kLineBytes;
    std::vector<char> portable(lines * b64::kLineTotal);
    b64::portableKernels().encodeLines(raw, lines, portable.data());
    require(std::equal(portable.begin(), portable.end(), text.begin()), "kernels agree");
    require(test::referenceDecode(encoded).bytes == bytes, "decoding the encoding gives the input");
    // Every kernel this CPU runs decodes the encoding back, in one piece.
    std::vector<std::uint8_t> decoded(b64::DecodeStream::maxFeedOutput(text.size()) +
                                      b64::DecodeStream::kMaxFinishOutput);
    for (const b64::Kernels *kernels : b64::availableKernels()) {
        b64::DecodeStream stream(*kernels);
        const std::size_t m = stream.feed(text.data(), text.size(), decoded.data());
        const b64::DecodeStream::Outcome outcome = stream.finish(decoded.data() + m);
        require(outcome.decoded && m + outcome.written == n &&
                    std::memcmp(bytes.constData(), decoded.data(), n) == 0,
                "every kernel decodes the encoding back");
    }

    // Through files, into new outputs (see checkDecoding).
    if (!throughFiles) {
        return;
    }
    const QString in = scratch("roundtrip.in");
    const QString mid = scratch("roundtrip.b64");
    const QString back = scratch("roundtrip.back");
    writeFile(in, bytes);
    QFile::remove(mid);
    QFile::remove(back);
    require(b64::convertFile(b64::Direction::Encode, endpoint(in), endpoint(mid), true, block)
                    .outcome == b64::FileOutcome::Written,
            "EncodeFile writes");
    require(readFile(mid) == encoded, "EncodeFile writes the encoding");
    require(b64::convertFile(b64::Direction::Decode, endpoint(mid), endpoint(back), true, block)
                    .outcome == b64::FileOutcome::Written,
            "DecodeFile writes");
    require(readFile(back) == bytes, "the file comes back byte for byte");
}

}  // namespace kavrel::fuzz

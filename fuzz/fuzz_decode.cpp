// Arbitrary bytes into the decoding side: Decode, IsBase64 and the file decoder, each
// against a reference of its own. Some inputs are stretched past the 64 Ki pieces of the
// text conversion or the 1 MiB blocks of the file conversion.
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base64Kernels.h"
#include "Base64Stream.h"
#include "DecodeCheck.h"
#include "FileConversion.h"
#include "FuzzSupport.h"
#include "Reference.h"
#include "clsBASE64.h"

using namespace kavrel;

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
QString referenceTextDecode(const QString &text, bool &ok) {
    ok = false;
    QString chars = text;
    chars.remove(u'\r').remove(u'\n');
    if (text.size() < 2 || chars.isEmpty() || chars.size() % 4 != 0) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::size_t selector = size == 0 ? 0 : data[0];
    const bool pastBlock = selector % 64 == 1;
    const QByteArray bytes = fuzz::stretched(input, selector % 8 == 0 ? 70001 : 0);
    const QString text = QString::fromLatin1(bytes);
    clsBASE64 engine;

    bool ok = false;
    const QString expected = referenceTextDecode(text, ok);
    fuzz::require(engine.Decode(text) == expected, "Decode gives the whole text's decoding");
    fuzz::require(engine.IsDecSuccess() == ok, "Decode's flag is the whole text's");
    fuzz::require(engine.IsBase64(text) == looksLikeBase64(text), "IsBase64 judges characters");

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
        fuzz::require(run.read == expectedRun.read && run.written == expectedRun.written &&
                          run.breaks.crs == expectedRun.breaks.crs &&
                          run.breaks.lfs == expectedRun.breaks.lfs &&
                          run.breaks.pairs == expectedRun.breaks.pairs,
                      "every kernel stops where the portable one stops");
        fuzz::require(
            std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(run.written),
                       portable.begin()),
            "every kernel decodes what the portable one decodes");
        fuzz::require(decodeInPieces(*kernels, bytes, 1 + selector % 131) == whole,
                      "the decoding stream of every kernel decodes as the rules read");
    }

    // The file decoder, in small blocks or whole ones, against the whole text's decoding.
    const QString in = fuzz::scratch("decode.in");
    const QString out = fuzz::scratch("decode.out");
    const QByteArray fileBytes = pastBlock ? fuzz::stretched(input, (1 << 20) + 4099) : bytes;
    fuzz::writeFile(in, fileBytes);
    QFile::remove(out);
    const std::size_t block = pastBlock ? b64::kDefaultBlockBytes : 1 + selector % 97;
    const b64::FileConversion result = b64::convertFile(b64::Direction::Decode, fuzz::endpoint(in),
                                                        fuzz::endpoint(out), true, block);
    const test::WholeDecode reference = test::referenceDecode(fileBytes);
    const bool shouldWrite =
        fileBytes.size() >= 2 && reference.decoded && reference.bytes.size() >= 2;
    fuzz::require((result.outcome == b64::FileOutcome::Written) == shouldWrite,
                  "DecodeFile writes exactly when the text decodes to two bytes or more");
    if (shouldWrite) {
        fuzz::require(fuzz::readFile(out) == reference.bytes, "DecodeFile writes the decoding");
    } else {
        fuzz::require(!QFile::exists(out), "a failed DecodeFile writes nothing");
    }
    if (fileBytes.size() >= 2) {
        fuzz::require(result.converted.has_value() && *result.converted == reference.decoded,
                      "DecodeFile's flag is the one Decode would give");
    }

    // The decode check counts blocks in bulk where they are plain, or takes the decoder's
    // counts: in pieces of any size it must find what looking at one character at a time
    // finds.
    b64::DecodeCheck bulk;
    b64::DecodeCheck fromDecoder;
    b64::DecodeStream stream;
    const std::size_t piece = 1 + selector * 613;
    std::vector<std::uint8_t> scratchOut(b64::DecodeStream::maxFeedOutput(piece));
    for (std::size_t at = 0; at < static_cast<std::size_t>(fileBytes.size()); at += piece) {
        const char *part = fileBytes.constData() + at;
        const std::size_t length = std::min(piece, static_cast<std::size_t>(fileBytes.size()) - at);
        bulk.feed(part, length);
        stream.feed(part, length, scratchOut.data());
        fromDecoder.feedDecoded(part, length, stream.lastFeed().plain, stream.lastFeed().breaks);
    }
    b64::DecodeCheck single;
    for (const char byte : fileBytes) {
        const char16_t unit = static_cast<unsigned char>(byte);
        single.feed(&unit, 1);
    }
    for (const bool decoded : {false, true}) {
        const std::string explained =
            explainDecode(single, decoded, 2, b64::CheckedInput::File).text;
        fuzz::require(explainDecode(bulk, decoded, 2, b64::CheckedInput::File).text == explained,
                      "the decode check's bulk counting agrees with its character by character");
        fuzz::require(
            explainDecode(fromDecoder, decoded, 2, b64::CheckedInput::File).text == explained,
            "the decode check on the decoder's counts agrees too");
    }
    fuzz::require(bulk.lines() == single.lines() && bulk.significant() == single.significant() &&
                      fromDecoder.lines() == single.lines() &&
                      fromDecoder.significant() == single.significant(),
                  "the decode check counts lines and characters alike every way");
    return 0;
}

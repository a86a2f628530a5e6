// Arbitrary bytes into the decoding side: Decode, IsBase64 and the file decoder.
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "Base64Kernels.h"
#include "FileConversion.h"
#include "FuzzSupport.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromLatin1(bytes);
    clsBASE64 engine;

    const QString decoded = engine.Decode(text);
    fuzz::require(engine.IsDecSuccess() || decoded.isEmpty(), "a refused Decode gives empty text");
    fuzz::require(engine.IsBase64(text) == looksLikeBase64(text), "IsBase64 judges characters");

    // Every compiled kernel decodes any characters alike.
    const auto whole = size / 4 * 4;
    QByteArray portable(static_cast<qsizetype>(whole / 4 * 3), Qt::Uninitialized);
    QByteArray fast(portable.size(), Qt::Uninitialized);
    b64::portableKernels().decodeQuads(bytes.constData(), whole,
                                       reinterpret_cast<std::uint8_t *>(portable.data()));
    b64::activeKernels().decodeQuads(bytes.constData(), whole,
                                     reinterpret_cast<std::uint8_t *>(fast.data()));
    fuzz::require(portable == fast, "kernels agree");

    // The file decoder, in small blocks, against one pass over the whole text.
    const QString in = fuzz::scratch("decode.in");
    const QString out = fuzz::scratch("decode.out");
    fuzz::writeFile(in, bytes);
    QFile::remove(out);
    const std::size_t block = size == 0 ? 1 : 1 + data[0] % 97;
    const b64::FileConversion result =
        b64::convertFile(b64::Direction::Decode, in, out, true, block);
    const fuzz::WholeDecode expected = fuzz::decodeWhole(bytes);
    const bool shouldWrite = size >= 2 && expected.decoded && expected.bytes.size() >= 2;
    fuzz::require((result.outcome == b64::FileOutcome::Written) == shouldWrite,
                  "DecodeFile writes exactly when the text decodes to two bytes or more");
    if (shouldWrite) {
        fuzz::require(fuzz::readFile(out) == expected.bytes, "DecodeFile writes the decoding");
    } else {
        fuzz::require(!QFile::exists(out), "a failed DecodeFile writes nothing");
    }
    if (size >= 2) {
        fuzz::require(result.converted.has_value() && *result.converted == expected.decoded,
                      "DecodeFile's flag is the one Decode would give");
    }
    return 0;
}

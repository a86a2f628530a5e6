#include "TextEncodings.h"

#include <QtEndian>
#include <algorithm>

#include "LargePages.h"
#include "SystemCodePage.h"

namespace kavrel {
namespace {

// Characters looked at to recognise UTF-16: enough to judge, little time for any size.
constexpr qsizetype kSampleUnits = 32 * 1024;

bool isControl(char16_t c) {
    if (c < 0x20) {
        return c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f';
    }
    // DEL and the C1 controls, which no text encoded as UTF-16 holds, and the two
    // noncharacters a byte order mark read the wrong way round gives.
    return c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

struct Sample {
    bool text = true;
    qsizetype units = 0;
    qsizetype zeroHigh = 0;  // characters below U+0100: ASCII and Latin-1
};

// The first characters of UTF-16 in that byte order, from `from` on.
Sample sampleUtf16(const QByteArray &bytes, qsizetype from, bool bigEndian) {
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData()) + from;
    const qsizetype all = (bytes.size() - from) / 2;
    Sample sample;
    sample.units = std::min(all, kSampleUnits);
    for (qsizetype i = 0; i < sample.units; ++i) {
        const char16_t c = bigEndian ? qFromBigEndian<quint16>(data + 2 * i)
                                     : qFromLittleEndian<quint16>(data + 2 * i);
        if (c < 0x100) {
            ++sample.zeroHigh;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == all) {
                return {false};
            }
            if (i + 1 == sample.units) {
                break;  // its other half lies beyond the sample
            }
            const char16_t next = bigEndian ? qFromBigEndian<quint16>(data + 2 * i + 2)
                                            : qFromLittleEndian<quint16>(data + 2 * i + 2);
            if (!QChar::isLowSurrogate(next)) {
                return {false};
            }
            ++i;
        } else if (QChar::isLowSurrogate(c) || isControl(c)) {
            return {false};
        }
    }
    return sample;
}

QString utf16Text(const QByteArray &bytes, bool bigEndian) {
    const bool mark = bytes.size() >= 2 && bytes.startsWith(bigEndian ? "\xfe\xff" : "\xff\xfe");
    const qsizetype from = mark ? 2 : 0;
    const qsizetype units = (bytes.size() - from) / 2;
    const bool oddByte = (bytes.size() - from) % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    b64::preferLargePages(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    if (bigEndian) {
        qFromBigEndian<quint16>(bytes.constData() + from, units, text.data());
    } else {
        qFromLittleEndian<quint16>(bytes.constData() + from, units, text.data());
    }
    if (oddByte) {
        text[units] = QChar::ReplacementCharacter;
    }
    return text;
}

}  // namespace

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf16LE:
            return QStringLiteral("UTF-16LE");
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16BE");
        case TextEncoding::System:
            return QStringLiteral("the system code page");
    }
    return QString();
}

std::optional<TextEncoding> utf16Order(const QByteArray &bytes) {
    // Two characters at least, or a mark and one: two bytes say too little.
    if (bytes.size() < 4 || bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    for (const bool bigEndian : {false, true}) {
        const TextEncoding order = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        if (bytes.startsWith(bigEndian ? "\xfe\xff" : "\xff\xfe")) {
            // A mark is taken at its word when text follows it.
            return sampleUtf16(bytes, 2, bigEndian).text ? std::optional(order) : std::nullopt;
        }
    }
    for (const bool bigEndian : {false, true}) {
        const Sample sample = sampleUtf16(bytes, 0, bigEndian);
        // Mostly characters whose high byte is zero: the other order reads those as
        // characters that end in a zero byte, which few are.
        if (sample.text && sample.zeroHigh * 2 >= sample.units) {
            return bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        }
    }
    return std::nullopt;
}

QString readBytes(const QByteArray &bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return QString::fromUtf8(bytes);
        case TextEncoding::Utf16LE:
            return utf16Text(bytes, false);
        case TextEncoding::Utf16BE:
            return utf16Text(bytes, true);
        case TextEncoding::System:
            return b64::systemText(bytes);
    }
    return QString();
}

bool isReadableText(QStringView text) {
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    for (; c != end; ++c) {
        // Most characters are printable ASCII: one test for them.
        if (*c >= 0x20 && *c < 0x7F) {
            continue;
        }
        if (QChar::isHighSurrogate(*c)) {
            if (c + 1 == end || !QChar::isLowSurrogate(c[1])) {
                return false;
            }
            ++c;
        } else if (QChar::isLowSurrogate(*c) || isControl(*c) ||
                   *c == QChar::ReplacementCharacter) {
            return false;
        }
    }
    return true;
}

}  // namespace kavrel

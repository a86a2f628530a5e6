#include "clsBASE64.h"

#include <QByteArray>
#include <cstdint>
#include <new>

#include "Base64Codec.h"
#include "FileConversion.h"
#include "SpaceTrim.h"

using namespace kavrel::b64;

QString clsBASE64::Encode(const QString &stData) {
    m_encSuccess = false;
    if (stData.size() < 2) {
        return QString();
    }
    try {
        const QByteArray bytes = stData.toLocal8Bit();
        QByteArray text(
            static_cast<qsizetype>(encodedLength(static_cast<std::size_t>(bytes.size()))),
            Qt::Uninitialized);
        encode(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
               static_cast<std::size_t>(bytes.size()), text.data());
        // Base64 text is ASCII, the same in every code page the system may use.
        QString result = QString::fromLatin1(text);
        m_encSuccess = true;
        return result;
    } catch (const std::bad_alloc &) {
        return QString();
    }
}

QString clsBASE64::Decode(const QString &stData) {
    m_decSuccess = false;
    if (stData.size() < 2) {
        return QString();
    }
    try {
        QString text = stData;
        text.remove(u'\r').remove(u'\n');
        if (text.isEmpty() || text.size() % 4 != 0) {
            return QString();
        }
        const int pad = text.contains(QLatin1String("==")) ? 2 : text.contains(u'=') ? 1 : 0;
        const QByteArray chars = text.toLocal8Bit();
        // A character that the code page stores in several bytes breaks the groups of four.
        if (chars.size() % 4 != 0) {
            return QString();
        }
        QByteArray bytes(chars.size() / 4 * 3, Qt::Uninitialized);
        decodeQuads(chars.constData(), static_cast<std::size_t>(chars.size()),
                    reinterpret_cast<std::uint8_t *>(bytes.data()));
        // The pad bytes go before the bytes become text: in a multi-byte code page the
        // last characters need not be the last bytes.
        bytes.chop(pad);
        QString result = QString::fromLocal8Bit(bytes);
        m_decSuccess = true;
        return result;
    } catch (const std::bad_alloc &) {
        return QString();
    }
}

QString clsBASE64::Span(const QString &stData) const {
    constexpr qsizetype kSpanLine = 76;
    QString result;
    result.reserve(stData.size() + stData.size() / kSpanLine * 2);
    for (qsizetype i = 0; i < stData.size(); i += kSpanLine) {
        const QStringView line = QStringView(stData).mid(i, kSpanLine);
        result += line;
        if (line.size() == kSpanLine) {
            result += QLatin1String("\r\n");
        }
    }
    return result;
}

QString clsBASE64::UnSpan(const QString &stData) const {
    QString result = stData;
    result.remove(QLatin1String("\r\n"));
    return trimSpaces(result);
}

QString clsBASE64::StripWhitespace(const QString &stData) {
    if (stData.isEmpty()) {
        return QString();
    }
    QString result = stData;
    result.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
    return result;
}

bool clsBASE64::IsBase64(const QString &stData) const {
    if (stData.isEmpty()) {
        return false;
    }
    const QString s = StripWhitespace(stData);
    const qsizetype last = s.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t ch = s[i].unicode();
        const bool alphabet = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                              (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'/';
        if (alphabet) {
            continue;
        }
        // "=" may stand only in the last two positions, whatever follows it there.
        if (ch == u'=' && i >= last - 1) {
            continue;
        }
        return false;
    }
    return true;
}

bool clsBASE64::EncodeFile(const QString &stInFile, const QString &stOutFile,
                           const bool &blOverWrite) {
    return ConvertFile(Direction::Encode, stInFile, stOutFile, blOverWrite, m_encSuccess);
}

bool clsBASE64::DecodeFile(const QString &stInFile, const QString &stOutFile,
                           const bool &blOverWrite) {
    return ConvertFile(Direction::Decode, stInFile, stOutFile, blOverWrite, m_decSuccess);
}

bool clsBASE64::ConvertFile(Direction direction, const QString &stInFile, const QString &stOutFile,
                            bool blOverWrite, bool &successFlag) {
    const FileConversion result = convertFile(direction, stInFile, stOutFile, blOverWrite);
    // The flag moves only when the conversion ran, as the text conversion would move it.
    if (result.converted) {
        successFlag = *result.converted;
    }
    m_lastFileOutcome = result.outcome;
    return result.outcome == FileOutcome::Written;
}

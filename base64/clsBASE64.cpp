#include "clsBASE64.h"

#include <QByteArray>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "Base64Codec.h"
#include "Base64Stream.h"
#include "Base64Tables.h"
#include "DecodeInput.h"
#include "FileConversion.h"
#include "LargePages.h"
#include "SpaceTrim.h"
#include "SystemCodePage.h"
#include "TextBytes.h"
#include "TextForms.h"
#include "modPATH.h"

using namespace kavrel::b64;

namespace {

// Long texts are converted piece by piece: the text's bytes pass through small buffers.
// Whole-size intermediate copies would each cost fresh memory, and touching fresh memory
// is what big texts spend most time on.
constexpr qsizetype kPieceChars = 64 * 1024;

// The most characters a piece of this text can have: buffers sized by it keep short
// texts cheap.
qsizetype longestPiece(const QString &text) {
    return std::min(kPieceChars, text.size()) + 1;
}

// The length of the piece that starts at `at`. Pieces are converted stateless, as the
// whole text would be, so a piece never ends between the two halves of a surrogate pair;
// a lone half is replaced where it stands.
qsizetype pieceLength(QStringView text, qsizetype at) {
    qsizetype length = std::min(kPieceChars, text.size() - at);
    if (at + length < text.size() && text[at + length - 1].isHighSurrogate() &&
        text[at + length].isLowSurrogate()) {
        ++length;
    }
    return length;
}

// Narrows a piece of ASCII characters to their bytes, the same in every code page the
// system may use; false, with out partly written, when a character is beyond ASCII. One
// loop the compiler turns into vector code: most texts given to decode are ASCII.
bool narrowAscii(QStringView piece, char *out) {
    const char16_t *in = piece.utf16();
    unsigned any = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        any |= in[i];
        out[i] = static_cast<char>(in[i]);
    }
    return any < 0x80;
}

// Tells the check each character of a run beyond ASCII: a surrogate pair is one character
// two units long.
void tellCharacters(DecodeCheck &check, QStringView run) {
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
            check.character(QChar::surrogateToUcs4(run[i], run[i + 1]), 2);
            ++i;
        } else {
            check.character(run[i].unicode());
        }
    }
}

// A conversion that ended that way, with nothing to note.
FileConversion failedConversion(FileOutcome outcome) {
    FileConversion result{FileOutcome::MissingPath, std::nullopt, {}, {}};
    result.outcome = outcome;
    return result;
}

// What stopped a conversion on the way in or out, with the system's reason: "Cannot
// replace report.b64: Read-only file system"; empty for other outcomes.
QString fileFailure(const FileConversion &result, const QString &inFile, const QString &outFile) {
    QString what;
    if (result.outcome == FileOutcome::CannotRead) {
        what = QStringLiteral("Cannot read ") + modPATH::GetFileName(inFile);
    } else if (result.outcome == FileOutcome::CannotReplace) {
        what = QStringLiteral("Cannot replace ") + modPATH::GetFileName(outFile);
    } else {
        return QString();
    }
    return result.reason.empty() ? what : what + QStringLiteral(": ") + reasonText(result.reason);
}

// Converts one file into another and answers whether the output was written. The flag
// moves only when the conversion ran, as the text conversion would move it.
// A decode's explanation: what the text was recognised as, then what the check said.
struct DecodeReport {
    QString *explanation;
    bool *problem;
};

bool convertFileInto(Direction direction, const QString &inFile, const QString &outFile,
                     bool overwrite, const FileProgress &progress, const PublishGate &publish,
                     bool &successFlag, QString &failure, const DecodeReport *report = nullptr) {
    FileConversion result{FileOutcome::MissingPath, std::nullopt, {}, {}};
    try {
        // A file holding a data: URI, a PEM block or unpadded or URL-safe text decodes as
        // the Text box's would.
        ConversionRules rules;
        rules.recognise = direction == Direction::Decode;
        // The platform's own spelling of the names; a name it cannot spell (a lone
        // surrogate) names no file at all.
        result = convertFile(direction, Endpoint::file(inFile.toStdU16String()),
                             Endpoint::file(outFile.toStdU16String()), overwrite,
                             kDefaultBlockBytes, progress, rules, publish);
    } catch (const std::exception &) {
        return false;
    }
    if (result.converted) {
        successFlag = *result.converted;
    }
    failure = fileFailure(result, inFile, outFile);
    if (report != nullptr) {
        QString text = QString::fromStdString(result.form);
        if (!result.note.text.empty()) {
            text += (text.isEmpty() ? QString() : QStringLiteral("; ")) +
                    QString::fromStdString(result.note.text);
        }
        *report->explanation = text;
        *report->problem = result.problem;
    }
    return result.outcome == FileOutcome::Written;
}

}  // namespace

QString clsBASE64::Encode(const QString &stData) {
    m_encSuccess = false;
    if (stData.size() < 2) {
        return QString();
    }
    m_encodeNote.clear();
    try {
        // The text's bytes in the system code page, as stored files rely on; a text the
        // code page cannot hold whole goes as UTF-8, which keeps every character, and the
        // note says so: nothing is lost silently.
        const bool held = systemCodePageHolds(stData);
        QStringEncoder toBytes(held ? systemCodePage() : QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless);
        EncodeStream stream;
        std::vector<char> bytes(
            static_cast<std::size_t>(toBytes.requiredSpace(longestPiece(stData))));
        std::vector<char> chars(EncodeStream::maxFeedOutput(bytes.size()) +
                                EncodeStream::kMaxFinishOutput);
        QString result;
        // Exact for text whose characters are single bytes; a longer result grows.
        result.reserve(
            static_cast<qsizetype>(encodedLength(static_cast<std::size_t>(stData.size()))));
        preferLargePages(result.data(),
                         static_cast<std::size_t>(result.capacity()) * sizeof(QChar));
        const QStringView text(stData);
        for (qsizetype at = 0; at < text.size();) {
            const QStringView piece = text.mid(at, pieceLength(text, at));
            at += piece.size();
            const char *end = narrowAscii(piece, bytes.data())
                                  ? bytes.data() + piece.size()
                                  : toBytes.appendToBuffer(bytes.data(), piece);
            std::size_t written =
                stream.feed(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                            static_cast<std::size_t>(end - bytes.data()), chars.data());
            if (at == text.size()) {
                written += stream.finish(chars.data() + written);
            }
            // Base64 text is ASCII, the same in every code page the system may use.
            result.append(QLatin1StringView(chars.data(), static_cast<qsizetype>(written)));
        }
        m_encSuccess = true;
        if (!held) {
            m_encodeNote = QStringLiteral(
                "The text has characters the system's code page cannot hold: it was encoded "
                "as UTF-8, which keeps every character.");
        }
        return result;
    } catch (const std::bad_alloc &) {
        return QString();
    }
}

namespace {

// One stretch of a text decoded onto the end of `bytes`: the characters before it are
// passed to its check first, so that the places it names are places in the whole text.
struct DecodedPart {
    bool decoded = false;
    std::uint64_t total = 0;  // bytes, pad bytes dropped
    int padsAdded = 0;
    DecodeCheck check;
};

DecodedPart decodePart(QStringView whole, const TextRange &range, bool urlAlphabet,
                       QByteArray &bytes) {
    DecodeStream stream(activeKernels(), CheckRules{urlAlphabet, false});
    for (qsizetype i = 0; i < static_cast<qsizetype>(range.begin); ++i) {
        stream.check().pass(whole[i].unicode());
    }
    const QStringView text = whole.sliced(static_cast<qsizetype>(range.begin),
                                          static_cast<qsizetype>(range.end - range.begin));
    QStringEncoder toBytes(systemCodePage(), QStringConverter::Flag::Stateless);
    std::vector<char> chars(
        static_cast<std::size_t>(toBytes.requiredSpace(std::min(kPieceChars, text.size()) + 1)));
    const DecodeInput input(urlAlphabet);
    const auto decodeBytes = [&](char *in, std::size_t n, bool checked) {
        if (checked && input.changesText()) {
            input.translate(in, n, in);
        }
        const qsizetype written = bytes.size();
        bytes.resize(written + static_cast<qsizetype>(DecodeStream::maxFeedOutput(n)));
        auto *out = reinterpret_cast<std::uint8_t *>(bytes.data()) + written;
        const std::size_t produced =
            checked ? stream.feed(in, n, out) : stream.feedUnchecked(in, n, out);
        bytes.resize(written + static_cast<qsizetype>(produced));
    };
    for (qsizetype at = 0; at < text.size();) {
        const QStringView piece = text.mid(at, pieceLength(text, at));
        at += piece.size();
        if (narrowAscii(piece, chars.data())) {
            decodeBytes(chars.data(), static_cast<std::size_t>(piece.size()), true);
            continue;
        }
        // Characters beyond ASCII go as their bytes in the code page, and the check
        // learns them as the user sees them: one character each, where they stand.
        for (qsizetype from = 0; from < piece.size();) {
            const bool ascii = piece[from].unicode() < 0x80;
            qsizetype to = from + 1;
            while (to < piece.size() && (piece[to].unicode() < 0x80) == ascii) {
                ++to;
            }
            const QStringView run = piece.sliced(from, to - from);
            if (ascii) {
                narrowAscii(run, chars.data());
                decodeBytes(chars.data(), static_cast<std::size_t>(run.size()), true);
            } else {
                char *end = toBytes.appendToBuffer(chars.data(), run);
                decodeBytes(chars.data(), static_cast<std::size_t>(end - chars.data()), false);
                tellCharacters(stream.check(), run);
            }
            from = to;
        }
    }
    // Text whose "=" were left off (web tools, tokens) is padded where it ends.
    DecodedPart part;
    qsizetype written = bytes.size();
    bytes.resize(written + 2 + static_cast<qsizetype>(kDecodeScratch));
    written += static_cast<qsizetype>(stream.padOpenGroup(
        reinterpret_cast<std::uint8_t *>(bytes.data()) + written, part.padsAdded));
    bytes.resize(written + static_cast<qsizetype>(DecodeStream::kMaxFinishOutput));
    const DecodeStream::Outcome outcome =
        stream.finish(reinterpret_cast<std::uint8_t *>(bytes.data()) + written);
    // The characters must come in groups of four too, not only their bytes: a character
    // that the code page stores in several bytes breaks the groups.
    part.decoded =
        outcome.decoded &&
        (stream.check().significant() + static_cast<std::uint64_t>(part.padsAdded)) % 4 == 0;
    part.total = outcome.total;
    // The stream dropped the pad bytes before the bytes become text: in a multi-byte code
    // page the last characters need not be the last bytes.
    bytes.resize(written + static_cast<qsizetype>(part.decoded ? outcome.written : 0));
    part.check = stream.check();
    return part;
}

}  // namespace

QString clsBASE64::Decode(const QString &stData) {
    m_decSuccess = false;
    m_decodeProblem = false;
    m_decodedBytes.clear();
    m_decodedMediaType.clear();
    const auto explain = [this](const DecodeCheck &check, bool decoded, std::uint64_t bytes) {
        m_decodeExplanation =
            QString::fromStdString(explainDecode(check, decoded, bytes, CheckedInput::Text).text);
    };
    explain(DecodeCheck(), false, 0);
    if (stData.size() < 2) {
        return QString();
    }
    try {
        // What the text is (a data: URI, a PEM block, a token, URL-safe or unpadded
        // Base64) decides what is decoded and how; plain Base64 decodes as it always did.
        // Piece by piece, like Encode: the text becomes bytes in small buffers and goes
        // through the same decoding stream as a file, which drops the line breaks, settles
        // the pad count and the length test, and notes what the explanation needs. Only
        // the decoded bytes and the result take whole-size memory.
        const RecognisedText form = recogniseText(QStringView(stData).utf16(),
                                                  static_cast<std::size_t>(stData.size()), true);
        QByteArray bytes;
        // Room for every piece's largest output, the decoder's scratch included, when each
        // character is one byte.
        bytes.reserve(stData.size() / 4 * 3 + 16 + static_cast<qsizetype>(kDecodeScratch));
        preferLargePages(bytes.data(), static_cast<std::size_t>(bytes.capacity()));
        int padsAdded = 0;
        for (std::size_t k = 0; k < form.parts.size(); ++k) {
            if (k > 0) {
                bytes.append('\n');  // a token's header and payload, one per line
            }
            const DecodedPart part = decodePart(stData, form.parts[k], form.urlAlphabet, bytes);
            if (!part.decoded) {
                explain(part.check, false, part.total);
                return QString();
            }
            padsAdded = std::max(padsAdded, part.padsAdded);
            m_decodeProblem = m_decodeProblem || letThrough(part.check);
            explain(part.check, true, part.total);
        }
        // What was recognised comes first in the note, then what the check has to say.
        const QString recognised = QString::fromStdString(describeForm(form, padsAdded));
        if (!recognised.isEmpty()) {
            m_decodeExplanation = m_decodeExplanation.isEmpty()
                                      ? recognised
                                      : recognised + QStringLiteral("; ") + m_decodeExplanation;
        }
        if (form.form == TextForm::DataUri) {
            m_decodedMediaType = QString::fromStdString(form.mediaType);
        }
        // Text that is UTF-8 beyond ASCII is read as UTF-8 on every system (so a text
        // encoded as UTF-8 above comes back as it was); other bytes as the code page
        // reads them.
        QString result =
            !systemCodePageIsUtf8() &&
                    isUtf8BeyondAscii(bytes.constData(), static_cast<std::size_t>(bytes.size()))
                ? QString::fromUtf8(bytes)
                : systemText(bytes);
        m_decodedBytes = std::move(bytes);
        m_decSuccess = true;
        return result;
    } catch (const std::bad_alloc &) {
        m_decodeExplanation = QStringLiteral("not enough memory for the decoded text");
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

bool clsBASE64::IsStrippedBlank(char16_t ch) {
    return ch == u' ' || ch == u'\r' || ch == u'\n' || ch == u'\t';
}

// One pass over the text as it stands, blanks skipped: a copy without them would cost
// more than the test for a text of megabytes.
bool clsBASE64::IsBase64(const QString &stData) const {
    if (stData.isEmpty()) {
        return false;
    }
    qsizetype kept = 0;       // characters that are not blanks
    qsizetype firstPad = -1;  // where the first "=" stands among them
    for (const QChar c : stData) {
        const char16_t ch = c.unicode();
        if (IsStrippedBlank(ch)) {
            continue;
        }
        if (ch >= tables::kInAlphabet.size() || !tables::kInAlphabet[ch]) {
            if (ch != u'=') {
                return false;
            }
            if (firstPad < 0) {
                firstPad = kept;
            }
        }
        ++kept;
    }
    // "=" may stand only in the last two positions, whatever follows it there.
    return firstPad < 0 || firstPad >= kept - 2;
}

bool clsBASE64::IsDecodable(const QString &stData) const {
    if (IsBase64(stData)) {
        return true;
    }
    const QStringView text(stData);
    const RecognisedText form =
        recogniseText(text.utf16(), static_cast<std::size_t>(text.size()), true);
    if (form.form != TextForm::Plain) {
        return true;
    }
    // The URL-safe alphabet, "-" and "_" where the standard one has "+" and "/", or a
    // text with both, which Decode reads by the old rules.
    QString standard = stData;
    standard.replace(u'-', u'+').replace(u'_', u'/');
    return IsBase64(standard);
}

bool clsBASE64::EncodeFile(const QString &stInFile, const QString &stOutFile,
                           const bool &blOverWrite, const FileProgress &progress,
                           const PublishGate &publish) {
    return convertFileInto(Direction::Encode, stInFile, stOutFile, blOverWrite, progress, publish,
                           m_encSuccess, m_fileFailure);
}

bool clsBASE64::DecodeFile(const QString &stInFile, const QString &stOutFile,
                           const bool &blOverWrite, const FileProgress &progress,
                           const PublishGate &publish) {
    const DecodeReport report{&m_decodeExplanation, &m_decodeProblem};
    m_decodeProblem = false;
    return convertFileInto(Direction::Decode, stInFile, stOutFile, blOverWrite, progress, publish,
                           m_decSuccess, m_fileFailure, &report);
}

bool clsBASE64::SaveBytes(const QByteArray &bytes, const QString &stOutFile,
                          const FileProgress &progress, const PublishGate &publish) {
    m_fileFailure.clear();
    if (stOutFile.isEmpty()) {
        return false;
    }
    FileOutcome outcome = FileOutcome::Written;
    std::string why;
    try {
        const auto total = static_cast<std::uint64_t>(bytes.size());
        bool stopped = false;
        const auto goOn = [&](std::uint64_t done) {
            stopped = stopped || (progress && !progress(done, total));
            return !stopped;
        };
        const std::unique_ptr<OutputFile> output =
            openOutput(Endpoint::file(stOutFile.toStdU16String()), why,
                       progress ? KeepWaiting([&] { return goOn(0); }) : KeepWaiting());
        std::uint64_t done = 0;
        // Stopped before anything is written when the stop came while the open waited.
        bool ok = output && goOn(0);
        while (ok && done < total) {
            const auto block =
                static_cast<std::size_t>(std::min<std::uint64_t>(total - done, kDefaultBlockBytes));
            if (!output->write(bytes.constData() + done, block)) {
                ok = false;
                break;
            }
            done += block;
            // A replaced file hears of its last block once that is durable, below.
            ok = (done == total && !output->inPlace()) || goOn(done);
        }
        if (ok && output->inPlace()) {
            ok = output->commit();
        } else if (ok) {
            // The durable write may take seconds: a stop asked for meanwhile still keeps
            // the old file, since its name is the last thing to change.
            ok = output->prepare();
            if (ok && ((total > 0 && !goOn(total)) || (publish && !publish()))) {
                stopped = true;
            }
            ok = ok && !stopped && output->publish();
        }
        if (stopped) {
            outcome = FileOutcome::Stopped;
        } else if (!ok) {
            outcome = FileOutcome::CannotReplace;
            if (output) {
                why = output->failure();
            }
        }
    } catch (const std::exception &) {
        outcome = FileOutcome::OutOfMemory;
    }
    FileConversion result = failedConversion(outcome);
    result.reason = std::move(why);
    m_fileFailure = fileFailure(result, QString(), stOutFile);
    return outcome == FileOutcome::Written;
}

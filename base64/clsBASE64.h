// The program's Base64 engine as the windows see it: texts in and out as QString,
// whole files by path, and success flags read right after each conversion.
//
// Text is turned into bytes through the system code page (QString::toLocal8Bit), or as
// UTF-8 where the code page cannot hold all of it; decoded bytes that are UTF-8 beyond
// ASCII are read as UTF-8, others through the code page. Whole files are converted as
// bytes and never pass through text. Encoded text comes in lines
// of 72 characters, each full line followed by CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

#include "FileConversion.h"

class clsBASE64 {
public:
    // Base64 of the text, or "" when it has fewer than two characters (or the conversion
    // fails). Sets IsEncSuccess.
    QString Encode(const QString &stData);
    // What the last Encode has to say: that it encoded as UTF-8 a text the system code
    // page could not hold; empty when there is nothing to say.
    QString EncodeNote() const { return m_encodeNote; }

    // The text that Base64 text stands for, or "" when refused: fewer than two
    // characters, or without CR and LF empty or not whole groups of four, once a last
    // group of two or three left unpadded is completed. Does not validate: characters
    // outside the alphabet decode as zero bits. Recognises a data: URI, a PEM block, a
    // JSON Web Token (header and payload, one per line) and the URL-safe alphabet where
    // the text leaves no doubt (see TextForms.h). Sets IsDecSuccess.
    QString Decode(const QString &stData);

    bool IsEncSuccess() const { return m_encSuccess; }
    bool IsDecSuccess() const { return m_decSuccess; }

    // What the last Decode or DecodeFile has to say: why it failed, with the place of the
    // first problem, or what it decoded with (characters outside the alphabet read as
    // zero bits, a misplaced "="); empty when there is nothing to say.
    QString DecodeExplanation() const { return m_decodeExplanation; }
    // Why the last EncodeFile or DecodeFile could not read its input or write its output,
    // in the system's words: "Cannot replace report.b64: Read-only file system"; empty
    // when it wrote its output or failed on the conversion itself.
    QString FileFailure() const { return m_fileFailure; }
    // The bytes the last successful Decode decoded, before they became text; taken once.
    QByteArray TakeDecodedBytes() { return std::exchange(m_decodedBytes, QByteArray()); }
    // Whether the last successful Decode let something through by the lenient rules
    // (characters read as zero bits, a "=" before the end), which DecodeExplanation names.
    bool DecodedWithProblem() const { return m_decodeProblem; }
    // The media type a data: URI named for the last Decode's bytes; empty for other texts.
    QString DecodedMediaType() const { return m_decodedMediaType; }

    // Inserts CR LF after every 76th character (the MIME line length, not the encoder's).
    QString Span(const QString &stData) const;

    // Removes every CR LF pair, then the spaces at both ends.
    QString UnSpan(const QString &stData) const;

    // True when the text, without blanks and line breaks, holds only alphabet characters
    // and "=" in its last two positions. Checks characters only, not length or padding.
    bool IsBase64(const QString &stData) const;
    // IsBase64, or Base64 in the URL-safe alphabet, or a form Decode recognises: a data:
    // URI, a PEM block, a JSON Web Token.
    bool IsDecodable(const QString &stData) const;

    // Converts the bytes of stInFile into stOutFile and answers True only when the output
    // was written. An existing output is replaced only after the whole conversion was
    // written; on failure it stays as it was. blOverWrite false writes nothing. The
    // progress observer, when given, hears of every block and can stop the conversion,
    // which then writes nothing; so can the publish gate, asked once the new content is
    // durable and only its taking the output's name is left (see convertFile).
    bool EncodeFile(const QString &stInFile, const QString &stOutFile, const bool &blOverWrite,
                    const kavrel::b64::FileProgress &progress = {},
                    const kavrel::b64::PublishGate &publish = {});
    bool DecodeFile(const QString &stInFile, const QString &stOutFile, const bool &blOverWrite,
                    const kavrel::b64::FileProgress &progress = {},
                    const kavrel::b64::PublishGate &publish = {});

    // Writes the bytes to stOutFile with the same safe replace as the file conversions:
    // an existing file changes only once all of them are written. The observer hears of
    // every block written (the last one once the bytes are durable) and may stop the save,
    // which then changes nothing; so may the publish gate, asked after it. True when
    // written; otherwise FileFailure() says why, where the system told.
    bool SaveBytes(const QByteArray &bytes, const QString &stOutFile,
                   const kavrel::b64::FileProgress &progress = {},
                   const kavrel::b64::PublishGate &publish = {});

private:
    // The blanks the character test passes over: space, CR, LF and TAB.
    static bool IsStrippedBlank(char16_t ch);

    bool m_encSuccess = false;
    bool m_decSuccess = false;
    QString m_decodeExplanation;
    QString m_encodeNote;
    QString m_fileFailure;
    QByteArray m_decodedBytes;
    bool m_decodeProblem = false;
    QString m_decodedMediaType;
};

#include "FileConversion.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Base64Stream.h"
#include "ReplacementFile.h"

namespace kavrel::b64 {
namespace {

// Reads exactly n bytes unless the file ends or fails first.
bool readExactly(QFile &file, char *buffer, std::size_t n) {
    while (n > 0) {
        const qint64 got = file.read(buffer, static_cast<qint64>(n));
        if (got <= 0) {
            return false;
        }
        buffer += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The two directions behind one face: feed a block, finish, and judge the result.
class Converter {
public:
    virtual ~Converter() = default;
    virtual std::size_t maxOutput(std::size_t blockBytes) const = 0;
    virtual std::size_t feed(const char *in, std::size_t n, char *out) = 0;
    // Writes the rest to out; tells whether the conversion succeeded and its length.
    virtual std::size_t finish(char *out, bool &converted, std::uint64_t &total) = 0;
};

class Encoder final : public Converter {
public:
    std::size_t maxOutput(std::size_t blockBytes) const override {
        return EncodeStream::maxFeedOutput(blockBytes) + EncodeStream::kMaxFinishOutput;
    }
    std::size_t feed(const char *in, std::size_t n, char *out) override {
        length_ += n;
        return stream_.feed(reinterpret_cast<const std::uint8_t *>(in), n, out);
    }
    std::size_t finish(char *out, bool &converted, std::uint64_t &total) override {
        converted = true;  // any input of two bytes or more encodes
        total = encodedLength(length_);
        return stream_.finish(out);
    }

private:
    EncodeStream stream_;
    std::uint64_t length_ = 0;
};

class Decoder final : public Converter {
public:
    std::size_t maxOutput(std::size_t blockBytes) const override {
        return DecodeStream::maxFeedOutput(blockBytes) + DecodeStream::kMaxFinishOutput;
    }
    std::size_t feed(const char *in, std::size_t n, char *out) override {
        return stream_.feed(in, n, reinterpret_cast<std::uint8_t *>(out));
    }
    std::size_t finish(char *out, bool &converted, std::uint64_t &total) override {
        const DecodeStream::Outcome outcome = stream_.finish(reinterpret_cast<std::uint8_t *>(out));
        converted = outcome.decoded;
        total = outcome.total;
        return outcome.written;
    }

private:
    DecodeStream stream_;
};

FileConversion convert(Direction direction, const QString &inFile, const QString &outFile,
                       bool overwrite, std::size_t blockBytes) {
    if (inFile.isEmpty() || outFile.isEmpty()) {
        return {FileOutcome::MissingPath, std::nullopt};
    }
    QFile input(inFile);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return {FileOutcome::CannotRead, std::nullopt};
    }
    // The file is read as long as it was when it was opened.
    const qint64 size = input.size();
    if (size < 2) {
        return {FileOutcome::TooShort, std::nullopt};
    }

    std::unique_ptr<Converter> converter;
    if (direction == Direction::Encode) {
        converter = std::make_unique<Encoder>();
    } else {
        converter = std::make_unique<Decoder>();
    }
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    std::vector<char> in(blockBytes);
    std::vector<char> out(converter->maxOutput(blockBytes));

    // Without permission, or when the output cannot be written, the conversion still
    // runs to its end: its outcome is the success flag the caller sees.
    std::unique_ptr<ReplacementFile> output;
    if (overwrite) {
        output = std::make_unique<ReplacementFile>(outFile);
    }

    auto remaining = static_cast<std::uint64_t>(size);
    while (remaining > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, blockBytes));
        if (!readExactly(input, in.data(), n)) {
            return {FileOutcome::CannotRead, std::nullopt};
        }
        remaining -= n;
        const std::size_t produced = converter->feed(in.data(), n, out.data());
        if (output) {
            output->write(out.data(), produced);
        }
    }
    input.close();

    bool converted = false;
    std::uint64_t total = 0;
    const std::size_t produced = converter->finish(out.data(), converted, total);
    if (!converted || total < 2) {
        return {FileOutcome::NotDecodable, converted};
    }
    if (!overwrite) {
        return {FileOutcome::NotPermitted, converted};
    }
    if (!output->write(out.data(), produced) || !output->commit()) {
        return {FileOutcome::CannotReplace, converted};
    }
    return {FileOutcome::Written, converted};
}

}  // namespace

FileConversion convertFile(Direction direction, const QString &inFile, const QString &outFile,
                           bool overwrite, std::size_t blockBytes) {
    try {
        return convert(direction, inFile, outFile, overwrite, blockBytes);
    } catch (const std::bad_alloc &) {
        // The buffers and the temporary file are released on the way out.
        return {FileOutcome::OutOfMemory, std::nullopt};
    }
}

}  // namespace kavrel::b64

#include "FileConversion.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Base64Stream.h"

namespace kavrel::b64 {
namespace {

// Reads n bytes unless the input ends first; returns how many, or -1 when reading failed.
std::int64_t readBlock(InputFile &input, char *buffer, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const std::int64_t part = input.read(buffer + got, n - got);
        if (part < 0) {
            return -1;
        }
        if (part == 0) {
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    return static_cast<std::int64_t>(got);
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
        const std::size_t produced = stream_.feed(in, n, reinterpret_cast<std::uint8_t *>(out));
        const DecodeStream::Seen &seen = stream_.lastFeed();
        check_.feedDecoded(in, n, seen.plain, seen.breaks);
        return produced;
    }
    std::size_t finish(char *out, bool &converted, std::uint64_t &total) override {
        const DecodeStream::Outcome outcome = stream_.finish(reinterpret_cast<std::uint8_t *>(out));
        converted = outcome.decoded;
        total = outcome.total;
        return outcome.written;
    }
    const DecodeCheck &check() const { return check_; }

private:
    DecodeStream stream_;
    DecodeCheck check_;
};

DecodeNote tooShortNote(Direction direction) {
    if (direction == Direction::Encode) {
        return {};
    }
    return explainDecode(DecodeCheck(), false, 0, CheckedInput::File);
}

FileConversion convert(Direction direction, const Endpoint &in, const Endpoint &out, bool overwrite,
                       std::size_t blockBytes, const FileProgress &progress) {
    const auto goOn = [&](std::uint64_t read, std::optional<std::uint64_t> length) {
        return !progress || progress(read, length);
    };
    const auto missing = [](const Endpoint &end) {
        return !end.standardStream && end.path.empty();
    };
    if (missing(in) || missing(out)) {
        return {FileOutcome::MissingPath, std::nullopt, {}};
    }
    const std::unique_ptr<InputFile> input = openInput(in);
    if (!input) {
        return {FileOutcome::CannotRead, std::nullopt, {}};
    }
    // A file is read as long as it was when it was opened; a stream to its end.
    const std::optional<std::uint64_t> length = input->length();
    if (length && *length < 2) {
        return {FileOutcome::TooShort, std::nullopt, tooShortNote(direction)};
    }

    std::unique_ptr<Converter> converter;
    if (direction == Direction::Encode) {
        converter = std::make_unique<Encoder>();
    } else {
        converter = std::make_unique<Decoder>();
    }
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    std::vector<char> buffer(blockBytes);
    std::vector<char> converted(converter->maxOutput(blockBytes));

    // Without permission, or when the output cannot be written, the conversion still
    // runs to its end: its outcome is the success flag the caller sees.
    std::unique_ptr<OutputFile> output;
    if (overwrite) {
        output = openOutput(out);
    }

    std::uint64_t total = 0;
    for (;;) {
        std::size_t want = blockBytes;
        if (length) {
            want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *length - total));
            if (want == 0) {
                break;
            }
        }
        const std::int64_t got = readBlock(*input, buffer.data(), want);
        // A file that shrank while it was read is as unreadable as one that failed.
        if (got < 0 || (length && static_cast<std::size_t>(got) < want)) {
            return {FileOutcome::CannotRead, std::nullopt, {}};
        }
        const auto n = static_cast<std::size_t>(got);
        total += n;
        const std::size_t produced = converter->feed(buffer.data(), n, converted.data());
        if (output && !output->write(converted.data(), produced)) {
            return {FileOutcome::CannotReplace, std::nullopt, {}};
        }
        if (!goOn(total, length)) {
            return {FileOutcome::Stopped, std::nullopt, {}};
        }
        if (n < want) {
            break;  // the stream ended
        }
    }
    if (total < 2) {
        return {FileOutcome::TooShort, std::nullopt, tooShortNote(direction)};
    }

    bool decoded = false;
    std::uint64_t outputLength = 0;
    const std::size_t produced = converter->finish(converted.data(), decoded, outputLength);
    DecodeNote note;
    if (direction == Direction::Decode) {
        note = explainDecode(static_cast<const Decoder &>(*converter).check(), decoded,
                             outputLength, CheckedInput::File);
    }
    if (!decoded || outputLength < 2) {
        return {FileOutcome::NotDecodable, decoded, note};
    }
    if (!overwrite) {
        return {FileOutcome::NotPermitted, decoded, note};
    }
    // The last chance to stop before the output changes for good.
    if (!goOn(total, length)) {
        return {FileOutcome::Stopped, decoded, {}};
    }
    if (!output || !output->write(converted.data(), produced) || !output->commit()) {
        return {FileOutcome::CannotReplace, decoded, {}};
    }
    return {FileOutcome::Written, decoded, note};
}

}  // namespace

FileConversion convertFile(Direction direction, const Endpoint &input, const Endpoint &output,
                           bool overwrite, std::size_t blockBytes, const FileProgress &progress) {
    try {
        return convert(direction, input, output, overwrite, blockBytes, progress);
    } catch (const std::bad_alloc &) {
        // The buffers and the temporary file are released on the way out.
        return {FileOutcome::OutOfMemory, std::nullopt, {}};
    }
}

}  // namespace kavrel::b64

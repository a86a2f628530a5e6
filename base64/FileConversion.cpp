#include "FileConversion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Base64Stream.h"
#include "DecodeInput.h"
#include "TextForms.h"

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
    // Whether the rules already refuse what was fed, so nothing more may be written.
    virtual bool refused() const { return false; }
    virtual DecodeNote refusal() const { return {}; }
    // After a refusal: how many of the bytes at out (the last feed's or finish's, then
    // what was held back) come from whole groups before the refused character, when
    // `written` bytes went out before. A stream that cannot be taken back ends there.
    virtual std::size_t keptOnRefusal(std::size_t /*produced*/, std::uint64_t /*written*/) const {
        return 0;
    }
    // Writes the rest to out; tells whether the conversion succeeded and its length.
    virtual std::size_t finish(char *out, bool &converted, std::uint64_t &total) = 0;
    virtual DecodeNote note(bool converted, std::uint64_t total) const = 0;
    // What a recognising decode found the text to be; empty for plain Base64.
    virtual std::string form() const { return {}; }
    virtual bool letThrough() const { return false; }
};

class Encoder final : public Converter {
public:
    explicit Encoder(const EncodeLayout &layout)
        : relayout_(layout), standard_(layout.isStandard()) {}

    std::size_t maxOutput(std::size_t blockBytes) const override {
        return layoutRoom(EncodeStream::maxFeedOutput(blockBytes) + EncodeStream::kMaxFinishOutput);
    }
    std::size_t feed(const char *in, std::size_t n, char *out) override {
        length_ += n;
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(in);
        if (standard_) {
            return stream_.feed(bytes, n, out);
        }
        scratch_.resize(EncodeStream::maxFeedOutput(n));
        const std::size_t written =
            relayout_.feed(scratch_.data(), stream_.feed(bytes, n, scratch_.data()), out);
        relaidOut_ += written;
        return written;
    }
    std::size_t finish(char *out, bool &converted, std::uint64_t &total) override {
        converted = true;  // every input encodes
        if (standard_) {
            total = encodedLength(length_);
            return stream_.finish(out);
        }
        scratch_.resize(EncodeStream::kMaxFinishOutput);
        std::size_t written = relayout_.feed(scratch_.data(), stream_.finish(scratch_.data()), out);
        written += relayout_.finish(out + written);
        total = relaidOut_ + written;
        return written;
    }
    DecodeNote note(bool, std::uint64_t) const override { return {}; }

private:
    std::size_t layoutRoom(std::size_t standard) const {
        return standard_ ? standard : relayout_.maxOutput(standard);
    }

    EncodeStream stream_;
    EncodeRelayout relayout_;
    bool standard_;
    std::vector<char> scratch_;
    std::uint64_t length_ = 0;
    std::uint64_t relaidOut_ = 0;
};

class Decoder final : public Converter {
public:
    explicit Decoder(const ConversionRules &rules)
        : rules_(rules),
          input_(rules.urlAlphabet, rules.skipGarbage),
          stream_(activeKernels(),
                  CheckRules{rules.urlAlphabet, rules.skipBlanks || rules.skipGarbage}) {}

    std::size_t maxOutput(std::size_t blockBytes) const override {
        return DecodeStream::maxFeedOutput(blockBytes) + DecodeStream::kMaxFinishOutput;
    }
    std::size_t feed(const char *in, std::size_t n, char *out) override {
        auto *bytes = reinterpret_cast<std::uint8_t *>(out);
        if (rules_.recognise && !recognised_) {
            recognise(in, n);
        }
        if (pemEnded_) {
            n = 0;  // what follows a PEM block's end line is not its Base64
        } else if (form_.form == TextForm::Pem) {
            const std::size_t stop = pemEnd(in, n);
            pemEnded_ = stop < n;
            n = stop;
        }
        if (!input_.changesText()) {
            return stream_.feed(in, n, bytes);
        }
        scratch_.resize(n);
        input_.translate(in, n, scratch_.data());
        return stream_.feed(scratch_.data(), n, bytes);
    }
    bool refused() const override { return rules_.strict && strictlyRefused(stream_.check()); }
    DecodeNote refusal() const override {
        return explainDecode(stream_.check(), true, UINT64_MAX, CheckedInput::File,
                             NoteRules{true, 0});
    }
    std::size_t keptOnRefusal(std::size_t produced, std::uint64_t written) const override {
        const std::uint64_t whole = stream_.check().bytesBeforeRefusal(rules_.strict);
        const std::size_t available = produced + stream_.heldLength();
        return whole > written
                   ? static_cast<std::size_t>(std::min<std::uint64_t>(whole - written, available))
                   : 0;
    }
    std::size_t finish(char *out, bool &converted, std::uint64_t &total) override {
        auto *bytes = reinterpret_cast<std::uint8_t *>(out);
        std::size_t padded = 0;
        // The URL-safe alphabet is often written without "=", and so is standard text
        // from some encoders (Go's raw encodings, web tools): the text is padded here,
        // where the user wrote nothing.
        if (rules_.urlAlphabet || rules_.optionalPadding) {
            padded = stream_.padOpenGroup(bytes, padsAdded_, !urlByName_);
        }
        if (rules_.everySize && stream_.textLength() == 0) {
            converted = true;  // nothing at all decodes to nothing
            total = 0;
            return 0;
        }
        const DecodeStream::Outcome outcome = stream_.finish(bytes + padded);
        converted = outcome.decoded;
        total = outcome.total;
        if (!outcome.decoded) {
            return stream_.takeHeld(bytes);  // only for what keptOnRefusal lets out
        }
        return padded + outcome.written;
    }
    DecodeNote note(bool converted, std::uint64_t total) const override {
        return explainDecode(stream_.check(), converted, total, CheckedInput::File,
                             NoteRules{rules_.strict, rules_.everySize ? 0u : 2u});
    }
    std::string form() const override {
        return rules_.recognise ? describeForm(form_, padsAdded_) : std::string();
    }
    bool letThrough() const override { return b64::letThrough(stream_.check()); }

private:
    // Judged on the first block: a data: URI's prefix or a PEM block's armour is passed
    // over (the check still counts its places), and a block with "-" or "_" and no "+"
    // or "/" is read in the URL-safe alphabet. A missing padding is completed.
    void recognise(const char *&in, std::size_t &n) {
        recognised_ = true;
        form_ = recogniseText(in, n, false);
        rules_.optionalPadding = true;
        if (form_.urlAlphabet && !rules_.urlAlphabet) {
            rules_.urlAlphabet = true;
            input_ = DecodeInput(true, rules_.skipGarbage);
            stream_ = DecodeStream(activeKernels(),
                                   CheckRules{true, rules_.skipBlanks || rules_.skipGarbage});
        }
        const std::size_t begin = form_.form == TextForm::Plain ? 0 : form_.parts.front().begin;
        for (std::size_t i = 0; i < begin; ++i) {
            stream_.check().pass(static_cast<unsigned char>(in[i]));
        }
        in += begin;
        n -= begin;
    }

    ConversionRules rules_;
    bool urlByName_ = rules_.urlAlphabet;  // asked for, not recognised
    DecodeInput input_;
    DecodeStream stream_;
    std::vector<char> scratch_;
    bool recognised_ = false;
    RecognisedText form_;
    bool pemEnded_ = false;
    int padsAdded_ = 0;
};

DecodeNote tooShortNote(Direction direction) {
    if (direction == Direction::Encode) {
        return {};
    }
    return explainDecode(DecodeCheck(), false, 0, CheckedInput::File);
}

FileConversion failed(FileOutcome outcome, std::string reason) {
    return {outcome, std::nullopt, {}, std::move(reason)};
}

FileConversion writeFailed(const OutputFile &output) {
    FileConversion result = failed(FileOutcome::CannotReplace, output.failure());
    result.outputInPlace = output.inPlace();
    return result;
}

FileConversion convert(Direction direction, const Endpoint &in, const Endpoint &out, bool overwrite,
                       std::size_t blockBytes, const FileProgress &progress,
                       const ConversionRules &rules, const PublishGate &publish) {
    const auto goOn = [&](std::uint64_t read, std::optional<std::uint64_t> length) {
        return !progress || progress(read, length);
    };
    // An open that waits for the other end of a FIFO asks the observer whether to go on.
    bool gaveUp = false;
    const auto waiting = [&](std::optional<std::uint64_t> length) -> KeepWaiting {
        if (!progress) {
            return {};
        }
        return [&progress, &gaveUp, length] {
            gaveUp = !progress(0, length);
            return !gaveUp;
        };
    };
    const auto missing = [](const Endpoint &end) {
        return !end.standardStream && end.path.empty();
    };
    if (missing(in) || missing(out)) {
        return failed(FileOutcome::MissingPath, {});
    }
    std::string why;
    // An output that cannot be reached fails before an input that may wait for a writer
    // is opened.
    if (overwrite && !outputReachable(out, why)) {
        return failed(FileOutcome::CannotReplace, why);
    }
    const std::unique_ptr<InputFile> input = openInput(in, why, waiting(std::nullopt));
    if (!input) {
        return failed(gaveUp ? FileOutcome::Stopped : FileOutcome::CannotRead, why);
    }
    const std::uint64_t shortest = rules.everySize ? 0 : 2;
    // A file is read as long as it was when it was opened; a stream to its end.
    const std::optional<std::uint64_t> length = input->length();
    if (length && *length < shortest) {
        return {FileOutcome::TooShort, std::nullopt, tooShortNote(direction), {}};
    }
    // An output that cannot be written ends the call before any reading: an endless
    // input would otherwise never let it end.
    std::unique_ptr<OutputFile> output;
    if (overwrite) {
        output = openOutput(out, why, waiting(length));
        if (!output) {
            return failed(gaveUp ? FileOutcome::Stopped : FileOutcome::CannotReplace, why);
        }
    }

    std::unique_ptr<Converter> converter;
    if (direction == Direction::Encode) {
        converter = std::make_unique<Encoder>(rules.layout);
    } else {
        converter = std::make_unique<Decoder>(rules);
    }
    // Blocks no longer than the file (a script's few bytes need no megabytes), and not
    // cleared: only the pages a block fills are ever touched, so a short stream costs
    // little more.
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    if (length) {
        blockBytes = static_cast<std::size_t>(
            std::clamp<std::uint64_t>(*length, 1, static_cast<std::uint64_t>(blockBytes)));
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(blockBytes);
    const auto converted = std::make_unique_for_overwrite<char[]>(converter->maxOutput(blockBytes));

    std::uint64_t total = 0;
    std::uint64_t written = 0;  // bytes that went out, for a stream
    // A refused decode leaves a file output as it was; a stream, which cannot be taken
    // back, gets what the whole groups before the refused character stand for.
    const auto endStream = [&](std::size_t produced) {
        if (output && output->inPlace()) {
            const std::size_t kept = converter->keptOnRefusal(produced, written);
            output->write(converted.get(), kept);  // the refusal is what is reported
        }
    };
    for (;;) {
        std::size_t want = blockBytes;
        if (length) {
            want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *length - total));
            if (want == 0) {
                break;
            }
        }
        const std::int64_t got = readBlock(*input, buffer.get(), want);
        if (got < 0) {
            return failed(FileOutcome::CannotRead, input->failure());
        }
        // A file that shrank while it was read is as unreadable as one that failed.
        if (length && static_cast<std::size_t>(got) < want) {
            return failed(FileOutcome::CannotRead, "it became shorter while it was read");
        }
        const auto n = static_cast<std::size_t>(got);
        total += n;
        const std::size_t produced = converter->feed(buffer.get(), n, converted.get());
        if (converter->refused()) {
            // Nothing after the first refused character is written.
            endStream(produced);
            return {FileOutcome::NotDecodable, false, converter->refusal(), {}};
        }
        // A stop asked for while the block was read (or while an open waited for the
        // other end of a pipe) comes before the block is written.
        if (!goOn(total, length)) {
            return failed(FileOutcome::Stopped, {});
        }
        if (output && !output->write(converted.get(), produced)) {
            return writeFailed(*output);
        }
        written += produced;
        if (n < want) {
            break;  // the stream ended
        }
    }
    if (total < shortest) {
        return {FileOutcome::TooShort, std::nullopt, tooShortNote(direction), {}};
    }

    bool decoded = false;
    std::uint64_t outputLength = 0;
    const std::size_t produced = converter->finish(converted.get(), decoded, outputLength);
    const DecodeNote note = converter->note(decoded, outputLength);
    // Strict rules make a text that decodes a failure; too short a result does not.
    decoded = decoded && !converter->refused();
    if (!decoded || outputLength < shortest) {
        if (!decoded) {
            endStream(produced);
        }
        return {FileOutcome::NotDecodable, decoded, note, {}};
    }
    const auto ended = [&](FileOutcome outcome) {
        FileConversion result{outcome, decoded, note, {}};
        result.form = converter->form();
        result.problem = converter->letThrough();
        return result;
    };
    if (!overwrite) {
        return ended(FileOutcome::NotPermitted);
    }
    const auto cannotReplace = [&] {
        FileConversion result = writeFailed(*output);
        result.converted = decoded;
        return result;
    };
    if (output->inPlace()) {
        // The last chance to stop before the output changes for good.
        if (!goOn(total, length)) {
            return {FileOutcome::Stopped, decoded, {}, {}};
        }
        if (!output->write(converted.get(), produced) || !output->commit()) {
            return cannotReplace();
        }
        return ended(FileOutcome::Written);
    }
    // The durable write may take seconds: a stop asked for meanwhile still keeps the old
    // output, since the name is the last thing to change.
    if (!output->write(converted.get(), produced) || !output->prepare()) {
        return cannotReplace();
    }
    if (!(publish ? publish() : goOn(total, length))) {
        return {FileOutcome::Stopped, decoded, {}, {}};
    }
    if (!output->publish()) {
        return cannotReplace();
    }
    return ended(FileOutcome::Written);
}

}  // namespace

FileConversion convertFile(Direction direction, const Endpoint &input, const Endpoint &output,
                           bool overwrite, std::size_t blockBytes, const FileProgress &progress,
                           const ConversionRules &rules, const PublishGate &publish) {
    try {
        return convert(direction, input, output, overwrite, blockBytes, progress, rules, publish);
    } catch (const std::bad_alloc &) {
        // The buffers and the temporary file are released on the way out.
        return failed(FileOutcome::OutOfMemory, {});
    }
}

}  // namespace kavrel::b64

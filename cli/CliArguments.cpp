#include "CliArguments.h"

#include <cstdint>
#include <optional>

namespace kavrel::cli {
namespace {

using b64::Direction;

// The longest line -w takes: longer is one line for any real input anyway.
constexpr std::size_t kLongestWrap = 1u << 30;

std::optional<std::size_t> lineLength(const std::string &text) {
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::uint64_t value = std::stoull(text);
    if (value > kLongestWrap) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value);
}

// Reads the options and names one argument at a time. Short options may be combined
// ("-di", "-dw0"), and "-w" takes the rest of its argument or the next one, as getopt
// reads them.
class Parser {
public:
    explicit Parser(const std::vector<std::string> &args) : args_(args) {
        rules().everySize = true;
        rules().strict = true;
    }

    CliCommand parse() {
        for (; at_ < args_.size(); ++at_) {
            const std::string &arg = args_[at_];
            const bool option = !optionsEnded_ && arg.size() > 1 && arg[0] == '-';
            if (!option) {
                if (!name(arg)) {
                    return command_;
                }
            } else if (arg == "--") {
                optionsEnded_ = true;
            } else if (arg.rfind("--", 0) == 0) {
                if (!longOption(arg)) {
                    return command_;
                }
            } else if (!shortOptions(arg)) {
                return command_;
            }
        }
        return finish();
    }

private:
    b64::ConversionRules &rules() { return command_.rules; }

    bool fail(std::string problem) {
        command_.kind = CliCommand::Kind::Bad;
        command_.problem = std::move(problem);
        return false;
    }

    bool stop(CliCommand::Kind kind) {
        command_.kind = kind;
        return false;
    }

    // The first name may be the command word; without one the command is encode, as
    // coreutils' base64 encodes unless told to decode. After "--" every word is a name.
    bool name(const std::string &arg) {
        if (!direction_ && names_.empty() && !optionsEnded_ &&
            (arg == "encode" || arg == "decode")) {
            return setDirection(arg == "encode" ? Direction::Encode : Direction::Decode);
        }
        names_.push_back(arg);
        return true;
    }

    // Only the word names encode, and only before any -d: a contradiction is always one.
    bool setDirection(Direction direction) {
        if (direction_ && *direction_ != direction) {
            return fail("-d and encode contradict each other");
        }
        direction_ = direction;
        return true;
    }

    bool wrap(const std::string &value) {
        const std::optional<std::size_t> length = lineLength(value);
        if (!length) {
            return fail("invalid line length '" + value + "'");
        }
        rules().layout.lineLength = *length;
        return true;
    }

    // The value of an option that takes one: the rest of its argument, else the next.
    bool valueOf(const std::string &option, const std::string &rest, std::string &value) {
        if (!rest.empty()) {
            value = rest;
            return true;
        }
        if (at_ + 1 == args_.size()) {
            return fail(option + " needs a line length");
        }
        value = args_[++at_];
        return true;
    }

    bool longOption(const std::string &arg) {
        if (arg == "--help") {
            return stop(CliCommand::Kind::Help);
        }
        if (arg == "--version") {
            return stop(CliCommand::Kind::Version);
        }
        if (arg == "--decode") {
            return setDirection(Direction::Decode);
        }
        if (arg == "--wrap" || arg.rfind("--wrap=", 0) == 0) {
            std::string value;
            if (arg == "--wrap") {
                return valueOf(arg, {}, value) && wrap(value);
            }
            return wrap(arg.substr(7));
        }
        if (arg == "--ignore-garbage") {
            rules().skipGarbage = true;
        } else if (arg == "--lf") {
            rules().layout.crlf = false;
            encodeOnly_.push_back(arg);
        } else if (arg == "--no-pad") {
            rules().layout.padding = false;
            rules().optionalPadding = true;
        } else if (arg == "--url") {
            rules().layout.urlAlphabet = true;
            rules().urlAlphabet = true;
        } else if (arg == "--ignore-space") {
            rules().skipBlanks = true;
            decodeOnly_.push_back(arg);
        } else if (arg == "--detect") {
            rules().recognise = true;
            decodeOnly_.push_back(arg);
        } else if (arg == "--lenient") {
            rules().strict = false;
            decodeOnly_.push_back(arg);
        } else {
            return fail("unknown option '" + arg + "'");
        }
        return true;
    }

    // -d, -i, -h and -w, alone or together.
    bool shortOptions(const std::string &arg) {
        for (std::size_t k = 1; k < arg.size(); ++k) {
            switch (arg[k]) {
                case 'd':
                    if (!setDirection(Direction::Decode)) {
                        return false;
                    }
                    break;
                case 'i':
                    rules().skipGarbage = true;
                    break;
                case 'h':
                    return stop(CliCommand::Kind::Help);
                case 'w': {
                    std::string value;
                    return valueOf("-w", arg.substr(k + 1), value) && wrap(value);
                }
                default: {
                    std::string option(1, '-');
                    option += k == 1 ? arg.substr(1) : std::string(1, arg[k]);
                    return fail("unknown option '" + option + "'");
                }
            }
        }
        return true;
    }

    CliCommand finish() {
        const Direction direction = direction_.value_or(Direction::Encode);
        // Options of our own that mean nothing in the other direction are refused; -w and
        // -i are taken in both and ignored where they mean nothing, as coreutils takes
        // them.
        const std::vector<std::string> &misplaced =
            direction == Direction::Encode ? decodeOnly_ : encodeOnly_;
        if (!misplaced.empty()) {
            fail(misplaced.front() +
                 (direction == Direction::Encode ? " is for decode only" : " is for encode only"));
            return command_;
        }
        if (names_.size() > 2) {
            fail("one input and one output at most");
            return command_;
        }
        for (const std::string &name : names_) {
            if (name.empty()) {
                fail("an empty file name");
                return command_;
            }
        }
        command_.kind = CliCommand::Kind::Convert;
        command_.direction = direction;
        if (!names_.empty()) {
            command_.input = names_[0];
        }
        if (names_.size() > 1) {
            command_.output = names_[1];
        }
        return command_;
    }

    const std::vector<std::string> &args_;
    std::size_t at_ = 0;
    CliCommand command_;
    std::optional<Direction> direction_;
    std::vector<std::string> names_;
    bool optionsEnded_ = false;
    // Options that apply to one direction only, checked once it is known.
    std::vector<std::string> encodeOnly_;
    std::vector<std::string> decodeOnly_;
};

}  // namespace

CliCommand parseArguments(const std::vector<std::string> &args) {
    return Parser(args).parse();
}

}  // namespace kavrel::cli

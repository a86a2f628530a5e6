#include "CliCommand.h"

#include <cstdio>
#include <ostream>

#include "FileConversion.h"
#include "KavrelVersion.h"

namespace kavrel::cli {
namespace {

constexpr const char *kUsage =
    "Usage: kavrelcli encode IN OUT\n"
    "       kavrelcli decode IN OUT\n"
    "       kavrelcli --help | --version\n";

constexpr const char *kHelp =
    "Converts a file to or from Base64 (RFC 2045 alphabet, \"=\" padding,\n"
    "lines of 72 characters ending in CR LF).\n"
    "\n"
    "  encode IN OUT   write the Base64 text of IN's bytes to OUT\n"
    "  decode IN OUT   write the bytes that IN's Base64 text stands for to OUT\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "IN \"-\" reads standard input, OUT \"-\" writes standard output.\n"
    "A file OUT is replaced only when the whole conversion was written; on failure\n"
    "it stays as it was. A device or pipe OUT gets the bytes as they come.\n"
    "Exit status: 0 written, 1 failed, 2 bad arguments.\n";

// The length of the UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t utf8Sequence(const std::string &text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int lowest = 0;  // the smallest code point of that length: no overlong forms
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    unsigned int code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

// How a message names an argument: "-" is the standard stream it stands for.
std::string shown(const std::string &name, const char *stream) {
    return name == "-" ? std::string(stream) : printable(name);
}

// One line that names what failed, or nothing for success; in and out as shown.
std::string failureText(b64::FileOutcome outcome, b64::Direction direction, const std::string &in,
                        const std::string &out) {
    using b64::FileOutcome;
    switch (outcome) {
        case FileOutcome::Written:
            return {};
        case FileOutcome::MissingPath:
            return "empty file name";
        case FileOutcome::CannotRead:
            return "cannot read " + in;
        case FileOutcome::TooShort:
            return "input too short: " + in + " holds fewer than two bytes";
        case FileOutcome::NotDecodable:
            return direction == b64::Direction::Decode
                       ? "not decodable: " + in + " is not Base64 of two bytes or more"
                       : "cannot encode " + in;
        case FileOutcome::NotPermitted:
        case FileOutcome::CannotReplace:
            return "cannot replace " + out;
        case FileOutcome::OutOfMemory:
            return "out of memory";
        case FileOutcome::Stopped:
            return "stopped";
    }
    return "conversion failed";
}

}  // namespace

std::string printable(const std::string &name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += byte == '\\' ? std::string("\\\\") : std::string(1, name[i]);
            ++i;
        } else if (const std::size_t length = byte >= 0x80 ? utf8Sequence(name, i) : 0) {
            shown.append(name, i, length);
            i += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
            ++i;
        }
    }
    return shown;
}

int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp << '\n' << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "kavrelcli " << KAVREL_VERSION_TEXT << '\n';
        return 0;
    }
    const bool encode = args.size() == 3 && args[0] == "encode";
    const bool decode = args.size() == 3 && args[0] == "decode";
    if (!encode && !decode) {
        err << kUsage;
        return 2;
    }
    const auto direction = encode ? b64::Direction::Encode : b64::Direction::Decode;
    const auto endpoint = [](const std::string &name) {
        return name == "-" ? b64::Endpoint::standard() : b64::Endpoint::file(name);
    };
    const bool overwrite = true;
    const b64::FileConversion result =
        b64::convertFile(direction, endpoint(args[1]), endpoint(args[2]), overwrite);
    // What went to standard output must be there before the status says it is.
    out.flush();
    const std::string input = shown(args[1], "standard input");
    if (result.outcome != b64::FileOutcome::Written) {
        err << "kavrelcli: "
            << failureText(result.outcome, direction, input, shown(args[2], "standard output"));
        // Why the text did not decode, where the decoder can tell.
        if (result.note.failed && !result.note.text.empty()) {
            err << ": " << result.note.text;
        }
        err << '\n';
        return 1;
    }
    if (!result.note.text.empty()) {
        err << "kavrelcli: warning: " << input << ": " << result.note.text << '\n';
    }
    return 0;
}

}  // namespace kavrel::cli

#include "CliCommand.h"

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
    "OUT is replaced only when the whole conversion was written; on failure it\n"
    "stays as it was. Exit status: 0 written, 1 failed, 2 bad arguments.\n";

std::string local(const QString &text) {
    return text.toLocal8Bit().toStdString();
}

// One line that names what failed, or nothing for success.
std::string failureText(b64::FileOutcome outcome, b64::Direction direction, const QString &in,
                        const QString &out) {
    using b64::FileOutcome;
    switch (outcome) {
        case FileOutcome::Written:
            return {};
        case FileOutcome::MissingPath:
            return "empty file name";
        case FileOutcome::CannotRead:
            return "cannot read " + local(in);
        case FileOutcome::TooShort:
            return "input too short: " + local(in) + " holds fewer than two bytes";
        case FileOutcome::NotDecodable:
            return direction == b64::Direction::Decode
                       ? "not decodable: " + local(in) + " is not Base64 of two bytes or more"
                       : "cannot encode " + local(in);
        case FileOutcome::NotPermitted:
        case FileOutcome::CannotReplace:
            return "cannot replace " + local(out);
        case FileOutcome::OutOfMemory:
            return "out of memory";
    }
    return "conversion failed";
}

}  // namespace

int run(const QStringList &args, std::ostream &out, std::ostream &err) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << kHelp << '\n' << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        out << "kavrelcli " << KAVREL_VERSION_TEXT << '\n';
        return 0;
    }
    const bool encode = args.size() == 3 && args[0] == QLatin1String("encode");
    const bool decode = args.size() == 3 && args[0] == QLatin1String("decode");
    if (!encode && !decode) {
        err << kUsage;
        return 2;
    }
    const auto direction = encode ? b64::Direction::Encode : b64::Direction::Decode;
    const bool overwrite = true;
    const b64::FileOutcome outcome =
        b64::convertFile(direction, args[1], args[2], overwrite).outcome;
    if (outcome != b64::FileOutcome::Written) {
        err << "kavrelcli: " << failureText(outcome, direction, args[1], args[2]) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kavrel::cli

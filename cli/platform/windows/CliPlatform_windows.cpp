#include <windows.h>

#include <iostream>
#include <memory>
#include <streambuf>

#include "CliPlatform.h"

namespace kavrel::cli {
namespace {

std::string utf8Of(const wchar_t *text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(bytes - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::wstring wideOf(const std::string &utf8, std::size_t length) {
    if (length == 0) {
        return {};
    }
    const int size = static_cast<int>(length);
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(), wide);
    return result;
}

// The length of the text's start that holds only whole UTF-8 sequences: a sequence cut
// by the buffer's end waits for the rest.
std::size_t wholeSequences(const std::string &text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for its lead
        }
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (needed > back) {
            end = text.size() - back;
        }
        break;
    }
    return end;
}

// A standard stream's buffer: the program's text is UTF-8; a console is given it as
// characters (WriteConsoleW), whatever its code page; a file or a pipe the UTF-8 bytes.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   GetConsoleMode(handle_, &mode) != 0;
    }

    bool isConsole() const { return console_; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
            if (pending_.size() >= 4096) {
                return sync() == 0 ? c : traits_type::eof();
            }
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char *text, std::streamsize n) override {
        pending_.append(text, static_cast<std::size_t>(n));
        if (pending_.size() >= 4096 && sync() != 0) {
            return 0;
        }
        return n;
    }

    int sync() override {
        const std::size_t whole = wholeSequences(pending_);
        const std::wstring text = wideOf(pending_, whole);
        DWORD written = 0;
        const bool ok =
            text.empty() || WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()),
                                          &written, nullptr) != 0;
        pending_.erase(0, whole);
        return ok ? 0 : -1;
    }

private:
    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

}  // namespace

std::vector<std::string> programArguments(int, char *[]) {
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(utf8Of(wide[i]));
    }
    LocalFree(wide);
    return args;
}

std::filesystem::path argumentPath(const std::string &argument) {
    return std::filesystem::path(wideOf(argument, argument.size()));
}

bool backslashSeparatesFolders() {
    return true;
}

const char *inPlaceOutputsHelp() {
    return "A device (NUL, CON) or a pipe gets the bytes as they come.\n";
}

void prepareConsoleStreams() {
    // Only a console needs the characters; a file or a pipe takes UTF-8 as written.
    static ConsoleBuffer out(STD_OUTPUT_HANDLE);
    static ConsoleBuffer err(STD_ERROR_HANDLE);
    if (out.isConsole()) {
        std::cout.flush();
        std::cout.rdbuf(&out);
    }
    if (err.isConsole()) {
        std::cerr.rdbuf(&err);
        std::cerr.setf(std::ios::unitbuf);
    }
}

}  // namespace kavrel::cli

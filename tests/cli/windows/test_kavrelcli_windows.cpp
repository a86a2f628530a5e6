// kavrelcli.exe under Windows (Wine under the cross build): files named beyond the code
// page (and cp1252's 0x80-0x9F) are read and written, messages name them as typed (one
// backslash, UTF-8 when redirected), the help speaks of Windows' devices, and the program
// carries its manifest (long paths) and version block. Plain checks: GoogleTest is not
// part of the cross build.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlainChecks.h"

namespace {

namespace fs = std::filesystem;
using kavrel::test::check;

struct Run {
    DWORD status = 99;
    std::string out;
    std::string err;
};

std::string readAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    return text;
}

// Runs kavrelcli.exe with the command line's arguments part, its output and error
// streams into pipes (which is how a script or a redirection meets it).
Run kavrelcli(const std::wstring &arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring command = L"\"" + std::wstring(KAVRELCLI_PATH) + L"\" " + arguments;
    PROCESS_INFORMATION child{};
    Run run;
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &child) != 0;
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    check(started, "kavrelcli.exe starts");
    if (started) {
        // Small outputs: the pipes' buffers hold them while the program runs.
        WaitForSingleObject(child.hProcess, 60000);
        GetExitCodeProcess(child.hProcess, &run.status);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
        run.out = readAll(outRead);
        run.err = readAll(errRead);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

std::string utf8(const std::wstring &text) {
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::string read(const fs::path &name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The resource of `type` and `id` in the program file, as text.
std::string resourceText(const wchar_t *program, LPCWSTR type, int id) {
    const HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return {};
    }
    std::string text;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type)) {
        if (const HGLOBAL loaded = LoadResource(module, found)) {
            text.assign(static_cast<const char *>(LockResource(loaded)),
                        SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return text;
}

std::wstring originalFilename(const wchar_t *program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    std::string block(size, '\0');
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, block.data())) {
        return {};
    }
    wchar_t *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\OriginalFilename",
                        reinterpret_cast<void **>(&value), &length) ||
        value == nullptr) {
        return {};
    }
    return std::wstring(value);
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("kavrel-cli-test-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::wstring names[] = {L"donn\u00e9es-\u65e5\u672c.bin", L"price\u20ac.bin",
                                  L"smile-\U0001F600.bin"};
    for (const std::wstring &name : names) {
        const fs::path in = folder / name;
        std::ofstream(in, std::ios::binary) << "abcdef";
        const fs::path encoded = folder / (name + L".b64");
        Run run = kavrelcli(L"encode \"" + in.native() + L"\" \"" + encoded.native() + L"\"");
        check(run.status == 0 && read(encoded) == "YWJjZGVm",
              "a name beyond the code page is read");
        const fs::path back = folder / (L"back-" + name);
        run = kavrelcli(L"decode \"" + encoded.native() + L"\" \"" + back.native() + L"\"");
        check(run.status == 0 && read(back) == "abcdef", "and written");
    }

    // A message names the file as it was typed: one backslash, its characters in UTF-8.
    const fs::path missing = folder / L"manqu\u00e9\u20ac.bin";
    Run run = kavrelcli(L"encode \"" + missing.native() + L"\" out.b64");
    check(run.status == 1, "a missing input fails");
    const std::string expected = "cannot read " + utf8(missing.native()) + ": ";
    if (run.err.find(expected) == std::string::npos) {
        std::printf("FAILED: the message is \"%s\", not \"kavrelcli: %s...\"\n", run.err.c_str(),
                    expected.c_str());
        ++kavrel::test::failedChecks();
    }

    run = kavrelcli(L"--help");
    check(run.status == 0, "--help");
    check(run.out.find("NUL") != std::string::npos, "the help names Windows' devices");
    check(run.out.find("/dev/") == std::string::npos, "and no POSIX descriptor");

    const std::string manifest = resourceText(KAVRELCLI_PATH, MAKEINTRESOURCEW(24), 1);
    check(manifest.find("<longPathAware") != std::string::npos &&
              manifest.find(">true</longPathAware>") != std::string::npos,
          "kavrelcli.exe's manifest declares long paths");
    check(originalFilename(KAVRELCLI_PATH) == L"kavrelcli.exe",
          "kavrelcli.exe carries its version block");

    // A path beyond 260 characters.
    fs::path deep = folder;
    for (int i = 0; i < 6; ++i) {
        deep /= std::wstring(50, static_cast<wchar_t>(L'a' + i));
    }
    std::error_code made;
    fs::create_directories(deep, made);
    if (!made) {
        std::ofstream(deep / L"in.bin", std::ios::binary) << "abcdef";
        run = kavrelcli(L"encode \"" + (deep / L"in.bin").native() + L"\" \"" +
                        (deep / L"out.b64").native() + L"\"");
        check(run.status == 0 && read(deep / L"out.b64") == "YWJjZGVm",
              "a path over 260 characters is read and written");
    } else {
        std::printf("(no folder over 260 characters here: %s)\n", made.message().c_str());
    }
    // The C++ library's own removal stops at the long path: the folder is removed with
    // the prefix that lifts the limit.
    std::error_code ignored;
    fs::remove_all(L"\\\\?\\" + folder.native(), ignored);
    return kavrel::test::checksResult();
}

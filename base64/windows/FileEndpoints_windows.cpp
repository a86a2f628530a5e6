// Windows: file handles. A replaced output is written into a hidden temporary file in its
// folder, flushed, and put in place with ReplaceFileW, which keeps the old file's
// attributes and security; a new one is moved into place. A device (NUL, CON) or a pipe
// is written in place.
#include <windows.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>

#include "FileEndpoints.h"

namespace kavrel::b64 {
namespace {

namespace fs = std::filesystem;

// The named temporary file being written, for removal from a console handler.
std::array<wchar_t, 32768> pendingName{};
volatile LONG pendingSet = 0;

void setPending(const fs::path &name) {
    const std::wstring &text = name.native();
    if (text.size() >= pendingName.size()) {
        return;
    }
    InterlockedExchange(&pendingSet, 0);
    std::wmemcpy(pendingName.data(), text.c_str(), text.size() + 1);
    InterlockedExchange(&pendingSet, 1);
}

void clearPending() {
    InterlockedExchange(&pendingSet, 0);
}

bool writeAll(HANDLE file, const char *data, std::size_t n) {
    while (n > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, part, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        n -= written;
    }
    return true;
}

std::wstring temporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    wchar_t name[32];
    std::swprintf(name, 32, L".kavrel-%016llx.tmp", static_cast<unsigned long long>(random()));
    return name;
}

class HandleInput final : public InputFile {
public:
    HandleInput(HANDLE file, bool owned, std::optional<std::uint64_t> length)
        : file_(file), owned_(owned), length_(length) {}
    ~HandleInput() override {
        if (owned_) {
            CloseHandle(file_);
        }
    }
    HandleInput(const HandleInput &) = delete;
    HandleInput &operator=(const HandleInput &) = delete;

    std::optional<std::uint64_t> length() const override { return length_; }

    std::int64_t read(char *buffer, std::size_t n) override {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        if (!ReadFile(file_, buffer, want, &got, nullptr)) {
            // A pipe whose writer is gone has simply ended.
            return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
        }
        return got;
    }

private:
    HANDLE file_;
    bool owned_;
    std::optional<std::uint64_t> length_;
};

class InPlaceOutput final : public OutputFile {
public:
    InPlaceOutput(HANDLE file, bool owned) : file_(file), owned_(owned) {}
    ~InPlaceOutput() override {
        if (owned_) {
            CloseHandle(file_);
        }
    }
    InPlaceOutput(const InPlaceOutput &) = delete;
    InPlaceOutput &operator=(const InPlaceOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(file_, data, n);
        return !failed_;
    }

    bool commit() override {
        if (owned_) {
            failed_ = !CloseHandle(file_) || failed_;
            owned_ = false;
        }
        return !failed_;
    }

private:
    HANDLE file_;
    bool owned_;
    bool failed_ = false;
};

class ReplacingOutput final : public OutputFile {
public:
    static std::unique_ptr<OutputFile> open(const fs::path &target, bool existing) {
        std::unique_ptr<ReplacingOutput> output(new ReplacingOutput(target, existing));
        return output->createTemporary() ? std::move(output) : nullptr;
    }

    ~ReplacingOutput() override {
        if (temporary_ != INVALID_HANDLE_VALUE) {
            CloseHandle(temporary_);
        }
        if (!temporaryName_.empty()) {
            DeleteFileW(temporaryName_.c_str());
            clearPending();
        }
    }
    ReplacingOutput(const ReplacingOutput &) = delete;
    ReplacingOutput &operator=(const ReplacingOutput &) = delete;

    bool write(const char *data, std::size_t n) override {
        failed_ = failed_ || !writeAll(temporary_, data, n);
        return !failed_;
    }

    bool commit() override {
        if (failed_ || (existing_ && !FlushFileBuffers(temporary_))) {
            return false;
        }
        const bool closed = CloseHandle(temporary_);
        temporary_ = INVALID_HANDLE_VALUE;
        if (!closed) {
            return false;
        }
        const DWORD attributes = GetFileAttributesW(target_.c_str());
        const bool stillThere = attributes != INVALID_FILE_ATTRIBUTES;
        if (stillThere &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            return false;
        }
        const bool placed =
            stillThere
                ? ReplaceFileW(target_.c_str(), temporaryName_.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                : MoveFileExW(temporaryName_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (placed) {
            temporaryName_.clear();
            clearPending();
        }
        return placed;
    }

private:
    ReplacingOutput(fs::path target, bool existing)
        : target_(std::move(target)), existing_(existing) {}

    bool createTemporary() {
        fs::path folder = target_.parent_path();
        if (folder.empty()) {
            folder = L".";
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path name = folder / temporaryName();
            temporary_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (temporary_ != INVALID_HANDLE_VALUE) {
                temporaryName_ = name.native();
                setPending(name);
                return true;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                return false;
            }
        }
        return false;
    }

    fs::path target_;
    bool existing_;
    HANDLE temporary_ = INVALID_HANDLE_VALUE;
    std::wstring temporaryName_;
    bool failed_ = false;
};

BOOL WINAPI removeOnConsoleEvent(DWORD) {
    removePendingTemporaryFile();
    return FALSE;  // the default handler ends the process
}

void removeOnSignal(int signal) {
    removePendingTemporaryFile();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

std::unique_ptr<InputFile> openInput(const Endpoint &input) {
    if (input.standardStream) {
        return std::make_unique<HandleInput>(GetStdHandle(STD_INPUT_HANDLE), false, std::nullopt);
    }
    if (input.path.empty()) {
        return nullptr;
    }
    const HANDLE file =
        CreateFileW(input.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // A disk file is read as long as it was when it was opened.
    std::optional<std::uint64_t> length;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            CloseHandle(file);
            return nullptr;
        }
        length = static_cast<std::uint64_t>(size.QuadPart);
    }
    return std::make_unique<HandleInput>(file, true, length);
}

std::unique_ptr<OutputFile> openOutput(const Endpoint &output) {
    if (output.standardStream) {
        return std::make_unique<InPlaceOutput>(GetStdHandle(STD_OUTPUT_HANDLE), false);
    }
    if (output.path.empty()) {
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(output.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return ReplacingOutput::open(output.path, false);
        }
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_ACCESS_DENIED) {
            return nullptr;
        }
        // Devices such as NUL answer no attributes; they are opened below.
    } else if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return nullptr;
    }
    const HANDLE file =
        CreateFileW(output.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return std::make_unique<InPlaceOutput>(file, true);
    }
    CloseHandle(file);
    return ReplacingOutput::open(output.path, true);
}

void removeTemporaryOnTermination() {
    SetConsoleCtrlHandler(removeOnConsoleEvent, TRUE);
    std::signal(SIGTERM, removeOnSignal);
}

void removePendingTemporaryFile() noexcept {
    if (InterlockedCompareExchange(&pendingSet, 0, 1) == 1) {
        DeleteFileW(pendingName.data());
    }
}

}  // namespace kavrel::b64

// Windows: file handles. An output file is written into a hidden temporary file in its
// folder, which the system itself removes should the process end before it is published
// (its delete disposition is set until then: a kill, Ctrl+C or a closed console leaves
// nothing). Published, it takes the attributes the file it replaces had (a new file is a
// plain visible one) and is put in place with ReplaceFileW, which keeps the old file's
// security, or moved into place. A device (NUL, CON) or a pipe is written in place.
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

// The system's words for an error code in UTF-8 (the program's messages are UTF-8 on
// Windows, whatever the code page), without the line break it ends with.
std::string systemReason(DWORD error) {
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string reason;
    if (length > 0 && text != nullptr) {
        const int size = static_cast<int>(length);
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
        reason.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, size, reason.data(), bytes, nullptr, nullptr);
    } else {
        reason = "error " + std::to_string(error);
    }
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

std::string lastReason() {
    return systemReason(GetLastError());
}

bool writeAll(HANDLE file, const char *data, std::size_t n, FailureReason &failure) {
    while (n > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, part, &written, nullptr) || written == 0) {
            failure.setFailure(written == 0 && GetLastError() == ERROR_SUCCESS
                                   ? systemReason(ERROR_DISK_FULL)
                                   : lastReason());
            return false;
        }
        data += written;
        n -= written;
    }
    return true;
}

// What a replaced file's attributes give the file that replaces it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                return 0;
            }
            setFailure(lastReason());
            return -1;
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
        failed_ = failed_ || !writeAll(file_, data, n, *this);
        return !failed_;
    }

    bool inPlace() const override { return true; }

    // The bytes went out as they were written: there is nothing to make durable.
    bool prepare() override { return !failed_; }

    bool publish() override {
        if (owned_) {
            owned_ = false;
            if (!CloseHandle(file_) && !failed_) {
                setFailure(lastReason());
                failed_ = true;
            }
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
    static std::unique_ptr<OutputFile> open(const fs::path &target, bool existing,
                                            std::string &why) {
        std::unique_ptr<ReplacingOutput> output(new ReplacingOutput(target, existing));
        if (!output->createTemporary()) {
            why = output->failure();
            return nullptr;
        }
        return output;
    }

    ~ReplacingOutput() override {
        if (temporary_ != INVALID_HANDLE_VALUE) {
            // Still marked for deletion: closing it removes it.
            setDeleteOnClose(true);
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
        failed_ = failed_ || !writeAll(temporary_, data, n, *this);
        return !failed_;
    }

    bool prepare() override {
        if (prepared_ || failed_) {
            return prepared_;
        }
        // After a crash the name must lead to the old content or to the whole new one.
        if (existing_ && !FlushFileBuffers(temporary_)) {
            return fail(lastReason());
        }
        prepared_ = true;
        return true;
    }

    bool publish() override {
        if (temporaryName_.empty()) {
            return true;  // already in place
        }
        if (!prepared_) {
            return false;
        }
        const DWORD attributes = GetFileAttributesW(target_.c_str());
        const bool stillThere = attributes != INVALID_FILE_ATTRIBUTES;
        if (stillThere &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            return fail(systemReason(ERROR_ACCESS_DENIED));
        }
        // The file it becomes is seen as the one it replaces was (hidden only if that one
        // was); a new one as any new file.
        const DWORD kept = stillThere ? (attributes & kKeptAttributes) : 0;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = !stillThere ? FILE_ATTRIBUTE_ARCHIVE
                               : kept != 0 ? kept
                                           : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(temporary_, FileBasicInfo, &basic, sizeof basic) ||
            !setDeleteOnClose(false)) {
            return fail(lastReason());
        }
        const bool closed = CloseHandle(temporary_);
        temporary_ = INVALID_HANDLE_VALUE;
        if (!closed) {
            return fail(lastReason());
        }
        const bool placed =
            stillThere
                ? ReplaceFileW(target_.c_str(), temporaryName_.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                : MoveFileExW(temporaryName_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!placed) {
            return fail(lastReason());
        }
        temporaryName_.clear();
        clearPending();
        return true;
    }

private:
    bool fail(const std::string &why) {
        setFailure(why);
        return false;
    }

    ReplacingOutput(fs::path target, bool existing)
        : target_(std::move(target)), existing_(existing) {}

    bool setDeleteOnClose(bool remove) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = remove ? TRUE : FALSE;
        return SetFileInformationByHandle(temporary_, FileDispositionInfo, &disposition,
                                          sizeof disposition) != 0;
    }

    bool createTemporary() {
        // Full names: the system calls that publish resolve a relative one differently
        // (Wine's ReplaceFileW refused it), and the current folder may change meanwhile.
        std::error_code error;
        const fs::path full = fs::absolute(target_, error);
        if (!error) {
            target_ = full;
        }
        const fs::path folder = target_.parent_path();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path name = folder / temporaryName();
            temporary_ = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (temporary_ != INVALID_HANDLE_VALUE) {
                temporaryName_ = name.native();
                setPending(name);
                // Until it is published the system removes it however the process ends.
                if (!setDeleteOnClose(true)) {
                    return fail(lastReason());
                }
                return true;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                return fail(lastReason());
            }
        }
        return fail(systemReason(ERROR_FILE_EXISTS));
    }

    fs::path target_;
    bool existing_;
    HANDLE temporary_ = INVALID_HANDLE_VALUE;
    std::wstring temporaryName_;
    bool failed_ = false;
    bool prepared_ = false;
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

// A named pipe's open does not wait for the other end here: there is no wait to give up.
std::unique_ptr<InputFile> openInput(const Endpoint &input, std::string &why, const KeepWaiting &) {
    if (input.standardStream) {
        return std::make_unique<HandleInput>(GetStdHandle(STD_INPUT_HANDLE), false, std::nullopt);
    }
    if (input.path.empty()) {
        why = systemReason(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // FILE_SHARE_DELETE: an output that is this same file replaces it while it is still open.
    const HANDLE file = CreateFileW(input.path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = lastReason();
        return nullptr;
    }
    // A disk file is read as long as it was when it was opened.
    std::optional<std::uint64_t> length;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            why = lastReason();
            CloseHandle(file);
            return nullptr;
        }
        length = static_cast<std::uint64_t>(size.QuadPart);
    }
    return std::make_unique<HandleInput>(file, true, length);
}

bool outputReachable(const Endpoint &, std::string &) {
    return true;  // an input's open does not wait here: openOutput says what is wrong
}

std::unique_ptr<OutputFile> openOutput(const Endpoint &output, std::string &why,
                                       const KeepWaiting &) {
    if (output.standardStream) {
        return std::make_unique<InPlaceOutput>(GetStdHandle(STD_OUTPUT_HANDLE), false);
    }
    if (output.path.empty()) {
        why = systemReason(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(output.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return ReplacingOutput::open(output.path, false, why);
        }
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_ACCESS_DENIED) {
            why = systemReason(error);
            return nullptr;
        }
        // Devices such as NUL answer no attributes; they are opened below.
    } else if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        why = systemReason(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const HANDLE file =
        CreateFileW(output.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = lastReason();
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return std::make_unique<InPlaceOutput>(file, true);
    }
    CloseHandle(file);
    return ReplacingOutput::open(output.path, true, why);
}

void guardStandardDescriptors() {
    // Windows gives a process without a standard handle a null one, which no file takes.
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

// kavrelapp's resource script, compiled with windres into this program, read back through
// the Windows version API (Wine's under the cross build): every string says what the
// version block says, the fixed numbers are major, minor, 0, revision, both icon groups
// are there, and the manifest declares long paths. Plain checks: GoogleTest is not part of the cross build.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KavrelVersion.h"
#include "PlainChecks.h"

namespace {

// RT_GROUP_ICON, spelled wide whatever the UNICODE setting.
const auto kIconGroup = MAKEINTRESOURCEW(14);

using kavrel::test::check;

std::wstring fromUtf8(const char *text) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length);
    wide.resize(wide.empty() ? 0 : wide.size() - 1);
    return wide;
}

std::vector<char> versionInfo() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> block(size);
    if (size == 0 || GetFileVersionInfoW(path.c_str(), 0, size, block.data()) == FALSE) {
        block.clear();
    }
    return block;
}

// A string of the block's first translation; "(missing)" when there is none.
std::wstring field(std::vector<char> &block, const std::wstring &name) {
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation *translation = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void **>(&translation), &length) == FALSE ||
        length < sizeof(Translation)) {
        return L"(missing)";
    }
    wchar_t key[64];
    std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language,
                  translation->codePage);
    wchar_t *value = nullptr;
    if (VerQueryValueW(block.data(), (key + name).c_str(), reinterpret_cast<void **>(&value),
                       &length) == FALSE ||
        value == nullptr) {
        return L"(missing)";
    }
    // The length counts the terminating zero where there is one.
    std::wstring text(value, length);
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return text;
}

void checkField(std::vector<char> &block, const wchar_t *name, const char *expected) {
    const std::wstring value = field(block, name);
    if (value != fromUtf8(expected)) {
        std::printf("FAILED: %ls is \"%ls\", not \"%s\"\n", name, value.c_str(), expected);
        ++kavrel::test::failedChecks();
    }
}

}  // namespace

int main() {
    std::vector<char> block = versionInfo();
    check(!block.empty(), "the program carries a version resource");
    if (block.empty()) {
        return 1;
    }

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    check(
        VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) != FALSE &&
            length >= sizeof(VS_FIXEDFILEINFO) && fixed->dwSignature == VS_FFI_SIGNATURE,
        "the fixed part is there");
    if (fixed != nullptr) {
        const DWORD high = MAKELONG(KAVREL_VERSION_MINOR, KAVREL_VERSION_MAJOR);
        const DWORD low = MAKELONG(KAVREL_VERSION_REVISION, 0);
        check(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low,
              "FILEVERSION is major, minor, 0, revision");
        check(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
              "PRODUCTVERSION is the same");
        check(fixed->dwFileType == VFT_APP, "the file is an application");
    }

    checkField(block, L"FileVersion", KAVREL_VERSION_STRING);
    checkField(block, L"ProductVersion", KAVREL_VERSION_STRING);
    checkField(block, L"ProductName", KAVREL_PRODUCT_NAME);
    checkField(block, L"CompanyName", KAVREL_COMPANY_NAME);
    checkField(block, L"FileDescription", KAVREL_FILE_DESCRIPTION);
    // Beyond ASCII: the script is UTF-8, which the resource compiler must be told.
    checkField(block, L"LegalCopyright", KAVREL_LEGAL_COPYRIGHT);
    checkField(block, L"LegalTrademarks", KAVREL_LEGAL_TRADEMARKS);
    checkField(block, L"OriginalFilename", KAVREL_ORIGINAL_FILENAME);
    checkField(block, L"InternalName", KAVREL_INTERNAL_NAME);
    checkField(block, L"Comments", KAVREL_COMMENTS);

    check(FindResourceW(nullptr, L"AAA", kIconGroup) != nullptr, "the program's icon group");
    check(FindResourceW(nullptr, MAKEINTRESOURCEW(1), kIconGroup) != nullptr,
          "the small icon group");

    // The manifest lets the program use paths beyond 260 characters.
    std::string manifest;
    if (const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (const HGLOBAL loaded = LoadResource(nullptr, found)) {
            manifest.assign(static_cast<const char *>(LockResource(loaded)),
                            SizeofResource(nullptr, found));
        }
    }
    check(manifest.find(">true</longPathAware>") != std::string::npos,
          "the manifest declares long paths");

    return kavrel::test::checksResult();
}

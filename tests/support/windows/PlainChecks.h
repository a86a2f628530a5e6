// Checks for the tests that run under Wine: GoogleTest is not part of the cross build, so
// a test counts its failed checks, prints each, and ends with the count.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace kavrel::test {

inline int &failedChecks() {
    static int failed = 0;
    return failed;
}

inline void check(bool ok, const char *what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failedChecks();
    }
}

// The test's exit status after its last check: 0 when every check held.
inline int checksResult() {
    std::printf("%d failure(s)\n", failedChecks());
    return failedChecks() == 0 ? 0 : 1;
}

// An environment variable of this process, "" when it is not set.
inline std::wstring environment(const wchar_t *name) {
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) {
        return {};
    }
    std::wstring value(needed, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), needed));
    return value;
}

}  // namespace kavrel::test

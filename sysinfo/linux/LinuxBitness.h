// The Linux side of is64BitSystem, apart from the uname call so it can be tested.
#pragma once

#include <string_view>

namespace kavrel::sysinfo {

// True for the machine names of 64-bit kernels as uname reports them (x86_64, aarch64,
// ppc64le, s390x, riscv64, ...).
bool isMachine64Bit(std::string_view machine);

// A 64-bit process runs only on a 64-bit system; a 32-bit one asks the kernel.
bool is64BitSystem(bool process64Bit, std::string_view machine);

}  // namespace kavrel::sysinfo

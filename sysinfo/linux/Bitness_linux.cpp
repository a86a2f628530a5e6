/*
 * Decides whether the system is 64-bit: a 64-bit process answers yes at once, otherwise uname's
 * machine name decides.
 */
#include <sys/utsname.h>

#include "Bitness.h"
#include "LinuxBitness.h"

namespace kavrel::sysinfo {

bool isMachine64Bit(std::string_view machine) {
    // s390x and alpha are the 64-bit names without "64" in them.
    return machine.find("64") != std::string_view::npos || machine == "s390x" || machine == "alpha";
}

bool is64BitSystem(bool process64Bit, std::string_view machine) {
    return process64Bit || isMachine64Bit(machine);
}

bool is64BitSystem() {
    constexpr bool process64Bit = sizeof(void *) == 8;
    utsname names{};
    // When uname fails, the process's own width is the only answer left.
    if (uname(&names) != 0) {
        return process64Bit;
    }
    return is64BitSystem(process64Bit, names.machine);
}

}  // namespace kavrel::sysinfo

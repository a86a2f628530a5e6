// The system's words for an error number ("No space left on device"), as failures say why.
#pragma once

#include <cstring>
#include <string>

namespace kavrel::b64::posix {

inline std::string systemReason(int error) {
    return std::strerror(error);
}

}  // namespace kavrel::b64::posix

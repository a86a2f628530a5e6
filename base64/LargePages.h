// A hint for big buffers about to be filled: on systems that back memory with large pages
// only where asked, ask for them. A buffer of hundreds of megabytes then costs a few
// hundred page faults instead of tens of thousands. Plain C++.
#pragma once

#include <cstddef>

namespace kavrel::b64 {

// The whole pages inside [data, data + bytes); too small a buffer is left alone.
void preferLargePages(void *data, std::size_t bytes);

}  // namespace kavrel::b64

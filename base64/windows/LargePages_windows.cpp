#include "LargePages.h"

namespace kavrel::b64 {

// Large pages on Windows need a privilege and memory of their own, allocated apart; the
// buffers here come from the ordinary heap, so there is nothing to ask.
void preferLargePages(void *, std::size_t) {}

}  // namespace kavrel::b64

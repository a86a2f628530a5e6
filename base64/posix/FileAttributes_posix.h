// A replaced file keeps who may read it: its extended attributes, among them its POSIX
// ACL (system.posix_acl_access), go to the new content before it takes the name.
#pragma once

#include <string>

namespace kavrel::b64::posix {

// Copies the extended attributes of `from` (any descriptor, O_PATH too) onto the open
// file `to`. On failure says why; the caller then keeps the old file rather than put a
// file in its place that more people could read.
bool copyExtendedAttributes(int from, int to, std::string &why);

}  // namespace kavrel::b64::posix

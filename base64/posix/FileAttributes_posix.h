// A replaced file keeps who may read it: its extended attributes, among them its POSIX
// ACL (system.posix_acl_access), go to the new content before it takes the name.
#pragma once

#include <string>

namespace kavrel::b64::posix {

// The file whose attributes are copied: `node` (any descriptor, O_PATH too), which stands
// at `leaf` in `folder`.
struct AttributeSource {
    int node;
    int folder;
    const std::string &leaf;
};

// Copies the extended attributes of `from` onto the open file `to`. On failure says why;
// the caller then keeps the old file rather than put a file in its place that more people
// could read.
bool copyExtendedAttributes(const AttributeSource &from, int to, std::string &why);

}  // namespace kavrel::b64::posix

// Where an output name leads, found the way the kernel's own lookup finds it, one name at
// a time from descriptors, so that nothing can be swapped between a check and its use:
// each symbolic link is read from the descriptor of the link itself, and what is at the
// end stays open as a descriptor.
//
// A link that stands in a sticky folder anybody may write to (/tmp) is followed only when
// it belongs to the caller or to the folder's owner: the rule of the kernel's
// fs.protected_symlinks, kept here also where that setting is off, so that root is never
// led by another user's link. Links that /proc makes for open files and folders
// (/dev/stdout, /proc/self/fd/3, /proc/self/cwd) are left to the kernel, which follows
// them to the open file itself rather than to a name it once had.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "Descriptor_posix.h"

namespace kavrel::b64::posix {

struct OutputPath {
    Descriptor folder;                     // the folder the final name stands in (O_PATH)
    std::string leaf;                      // that name
    Descriptor existing;                   // what the name holds now (O_PATH); none when free
    struct stat status {};                 // its status, when it holds something
    bool throughProc = false;              // reached through one of /proc's links
    std::optional<int> processDescriptor;  // the name stands for this descriptor of ours
};

// Follows `name` to its end. On failure returns nothing and says why.
std::optional<OutputPath> resolveOutputPath(const std::string &name, std::string &why);

// Whether the node (a link, a file, a FIFO) stands in a sticky folder anybody may write to
// and belongs to neither the caller nor the folder's owner: what the kernel's
// protected_symlinks, protected_regular and protected_fifos rules refuse, kept here
// whatever those settings say.
bool plantedInSharedFolder(int folder, const struct stat &node);

}  // namespace kavrel::b64::posix

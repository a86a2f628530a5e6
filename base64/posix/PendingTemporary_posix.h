// The named temporary file an output is being written to, kept where a signal handler
// can remove it: its folder's descriptor and its short name, so that the length of the
// folder's path never matters.
#pragma once

namespace kavrel::b64::posix {

// Registers the file `name` in the folder `folder` (a descriptor that stays open until
// the file is cleared); before the name exists is fine, and is how the moment between
// creating it and renaming it is covered.
void setPendingTemporary(int folder, const char *name) noexcept;
void clearPendingTemporary() noexcept;

}  // namespace kavrel::b64::posix

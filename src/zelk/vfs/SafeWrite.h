#pragma once
// Replacing a file's content without ever losing the old one: the new bytes go
// to a sibling temporary file, every write and the close are checked, and only
// then is the temporary renamed over the target (an atomic step on POSIX).
#include <cstdint>

#include "zelk/base/NarrowString.h"

namespace Zelk {

// The sibling a replacement is written to first.
NarrowString SafeWriteTemporaryPath(const char* path);

// Writes size bytes as the new content of path (a file-system path, resolved
// through the mounts as Vfs::OpenWrite does). False, with the old file
// untouched and the temporary removed, when anything fails.
bool SafeWriteFile(const char* path, const void* data, uint32_t size);

} // namespace Zelk

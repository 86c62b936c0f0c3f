#pragma once
// Replacing a file's content without ever losing the old one: the new bytes go
// to a temporary file of a unique name beside the target, created exclusively,
// written, flushed and synced to the disk; only then is it renamed over the
// target (an atomic step on POSIX) and the directory synced, so that the
// rename itself survives a power loss. Several writers of one path, in this
// process or in others, each leave one complete version.
#include <cstdint>

#include "zelk/base/NarrowString.h"

namespace Zelk {

// Writes size bytes as the new content of path (a file-system path, resolved
// through the mounts as Vfs::OpenWrite does). False when anything fails; the
// old file is then untouched, no temporary is left behind, and one line on
// the standard error names the file and the reason.
bool SafeWriteFile(const char* path, const void* data, uint32_t size);

// Renames the file at path (resolved as SafeWriteFile resolves it) to the
// same name followed by suffix, replacing an earlier file of that name, and
// makes the rename reach the disk. True when the file was moved or there was
// none; false, with one line on the standard error, when it stays.
bool MoveAside(const char* path, const char* suffix);

// The prefix of the temporary names used for native file target: the target
// followed by ".tmp.". A unique suffix (process and sequence number) follows.
NarrowString SafeWriteTemporaryPrefix(const char* target);

} // namespace Zelk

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

// Every operation here works through the folder of the file, opened once
// (Platform::OpenSaveFolder): in the save folder this game locked, that very
// folder, whatever its path names by then.

// Writes size bytes as the new content of path (a file-system path, resolved
// through the mounts as Vfs::OpenWrite does). False when anything fails, with
// errno saying why; the old file is then untouched, no temporary is left
// behind, and one line on the standard error names the file and the reason
// (once, while the same write keeps failing the same way).
bool SafeWriteFile(const char* path, const void* data, uint32_t size);

// Renames the file at path (resolved as SafeWriteFile resolves it) to the
// same name followed by suffix, replacing an earlier file of that name, and
// makes the rename reach the disk. True when the file was moved or there was
// none; false, with one line on the standard error, when it stays.
bool MoveAside(const char* path, const char* suffix);

// Renames the file at path to the first free name of path + suffix,
// path + suffix + ".1", ... path + suffix + "." + (keep - 1); when all are
// taken the oldest of them (by modification time) is dropped for it, so at
// most keep files are ever kept. A name a folder holds is passed over and
// the next number takes its place. True when the file was moved or there
// was none; false, with one line on the standard error, when it stays.
bool MoveAsideNumbered(const char* path, const char* suffix, int keep);

// What a check makes of a temporary left beside a target.
enum TemporaryVerdict {
    TEMPORARY_COMPLETE,  // a complete, usable version
    TEMPORARY_UNUSABLE,  // cut short or damaged
    TEMPORARY_UNDECIDED, // could not be told (the check itself failed)
};
// Checks such a temporary. tempPath is its name in the file system's terms
// (path followed by the temporary's suffix).
typedef TemporaryVerdict (*TemporaryCheck)(const char* tempPath, void* user);

enum Recovery {
    RECOVERY_NONE,      // nothing was put in place
    RECOVERY_COMPLETED, // a temporary took path's place
    RECOVERY_UNDECIDED, // a temporary that might be the newest version
                        // could not be told: it and every older one stay
};

// Settles the temporaries that interrupted writes of path left behind
// (writers of this process must not be writing path meanwhile; those of
// other running processes are left alone, unless this process holds the
// folder's lock, Platform::HoldsSaveFolderLock: then no other writes there).
// The newest temporary that check accepts and that is newer than path
// itself (or path is missing) is renamed over path; every other is removed.
// A candidate the check cannot tell ends the settling there, before
// anything newer is lost: it and the temporaries older than it stay.
Recovery RecoverTemporaries(const char* path, TemporaryCheck check, void* user);

// Deletes the native file target (a path of the device) through its folder;
// false when it cannot.
bool RemoveNativeFile(const char* target);

// The prefix of the temporary names used for native file target: the target
// followed by ".tmp.". A unique suffix (process and sequence number) follows.
NarrowString SafeWriteTemporaryPrefix(const char* target);

} // namespace Zelk

#pragma once
// One game per save folder. Two games writing one folder undo each other's
// saves (the second's save of a branch wipes what the first had bought), so
// a game takes an exclusive lock on the folder itself for as long as it
// runs. Nothing inside the folder bears on the lock: no file there can be
// removed to undo it, nor be owned by another user or made read-only to
// block it. The lock belongs to the open folder, so the system drops it
// when the process ends, however it ends: a killed game's folder is free at
// once.
//
// A folder removed while the game runs (a player starting over deletes it)
// takes the lock with it; the game makes the folder again and locks it
// before it writes there next (MakeSaveFolder).
#include <string>

namespace Platform {

enum LockResult {
    LOCK_TAKEN,
    LOCK_IN_USE,      // another running game holds the folder
    LOCK_UNSUPPORTED, // the folder's file system has no locks: nothing is held
    LOCK_FAILED,      // the folder cannot be opened or locked
};

// The system's lock call (flock's form), replaceable to try a file system
// without locks.
typedef int (*LockCall)(int fd, int operation);

// Takes the folder for this process until it ends (a folder it held before
// is let go); error says why not.
LockResult LockSaveFolder(const std::string& folder, std::string& error, LockCall lockCall = nullptr);

// Whether this process holds the lock of directory (compared as the same
// directory, whatever the path's spelling). While it does, no other game
// writes there: a leftover of another process id is abandoned, even when a
// process of that id runs again.
bool HoldsSaveFolderLock(const std::string& directory);

// Makes folder (and its parents) when missing, before a write into it. When
// folder is the one this process locked and that has gone (removed, or
// another put in its place), the folder now there is locked in its stead.
// False when the folder cannot be made, or another game has taken the new
// one meanwhile: then nothing of this game may be written there (said once
// on the standard error).
bool MakeSaveFolder(const std::string& folder);

} // namespace Platform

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
// The game writes only into the folder it locked: every write goes through
// the descriptor it holds (OpenSaveFolder), never through the folder's path,
// which may name another folder by then (a link to another game's folder
// put in its place). A folder removed or moved away while the game runs
// takes the lock with it; the game makes the folder again at its place (the
// path fixed at the start) and locks it before it writes there next.
// Anything else found there (a file, a folder holding files, one another
// game holds) is not taken: the game's writes fail until the place is free
// or names the held folder again.
#include <dirent.h>

#include <string>

namespace Platform {

enum LockResult {
    LOCK_TAKEN,
    LOCK_IN_USE,      // another running game holds the folder
    LOCK_UNSUPPORTED, // the folder's file system has no locks: the folder is kept open, unlocked
    LOCK_FAILED,      // the folder cannot be opened or locked
};

// The system's lock call (flock's form), replaceable to try a file system
// without locks.
typedef int (*LockCall)(int fd, int operation);

// Takes the folder for this process until it ends (a folder it held before
// is let go); error says why not. The folder is named by its place, fixed
// once at the start (CheckSaveFolder): every later call names the held
// folder by that place, whatever the working directory or the links on the
// way to it have become since. A name that is not its folder's place
// (relative, through a link, with "." parts) is refused as LOCK_FAILED.
LockResult LockSaveFolder(const std::string& folder, std::string& error, LockCall lockCall = nullptr);

// Whether this process holds the lock of the open directory. While it does,
// no other game writes there: a leftover of another process id is
// abandoned, even when a process of that id runs again.
bool HoldsSaveFolderLock(int directoryFd);

// A new descriptor of folder for operations relative to it (openat,
// renameat, unlinkat, fsync); the caller closes it. -1 with errno set when
// nothing may be done there.
// For the folder this process holds (named by the place it was locked by):
// that very folder while its place names it. When nothing is there any more
// (removed, moved away), with make a folder is made there and locked in its
// stead (SaveFolderGeneration counts it); without make, errno ENOENT.
// Something else there is refused: ENOTDIR for what is no folder, EEXIST
// for a folder holding anything, EWOULDBLOCK for one another game holds
// (said once on the standard error, until the folder is this game's again).
// For any other name: the folder at its path, made first when make is set
// and it is missing (the held folder itself while the name leads to it).
int OpenSaveFolder(const std::string& folder, bool make);

// The one owner of a folder's descriptor from OpenSaveFolder, closed when it
// goes. fd is -1, errno saying why, when the folder did not open.
class SaveFolderHandle {
public:
    SaveFolderHandle(const std::string& folder, bool make);
    // Closes the descriptor; errno stays as it was.
    ~SaveFolderHandle();
    SaveFolderHandle(const SaveFolderHandle&) = delete;
    SaveFolderHandle& operator=(const SaveFolderHandle&) = delete;

    // The folder's entries, read through a descriptor of their own (whose
    // place in the entries no other reader shares); the caller closes them
    // with closedir. Null when they cannot be read.
    DIR* List() const;
    // Makes the renames and removals in the folder reach the disk.
    bool Sync() const;

    const int fd;
};

// How many times the held folder was made again at its path: a save
// written before the last of them is not in the folder there now.
unsigned SaveFolderGeneration();

// What an error of a write into a save folder means, for a message: "the
// disk is full", "another copy of the game holds the save folder", or the
// system's own words.
std::string SaveFolderErrorText(int error);

} // namespace Platform

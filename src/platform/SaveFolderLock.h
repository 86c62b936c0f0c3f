#pragma once
// One game per save folder. Two games writing one folder undo each other's
// saves (the second's save of a branch wipes what the first had bought), so
// a game takes an exclusive lock on a file in the folder for as long as it
// runs. The lock belongs to the open file, so the system drops it when the
// process ends, however it ends: a killed game's folder is free at once.
#include <string>

namespace Platform {

// The lock file's name in the save folder.
extern const char* const SAVE_FOLDER_LOCK_NAME;

enum LockResult {
    LOCK_TAKEN,
    LOCK_IN_USE, // another running game holds the folder
    LOCK_FAILED, // the lock file cannot be made or locked
};

// Takes the folder for this process until it ends; error says why not.
LockResult LockSaveFolder(const std::string& folder, std::string& error);

// Whether this process holds the lock of directory (compared as the same
// directory, whatever the path's spelling). While it does, no other game
// writes there: a leftover of another process id is abandoned, even when a
// process of that id runs again.
bool HoldsSaveFolderLock(const std::string& directory);

// Lets the lock go (tests; the program keeps it until it ends).
void UnlockSaveFolder();

} // namespace Platform

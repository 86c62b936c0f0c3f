#include "platform/SaveFolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformPaths.h"

namespace Platform {

namespace {

struct Held {
    int fd = -1;
    std::string place; // the place the folder was locked by
    dev_t device = 0;
    ino_t inode = 0;
    bool locked = false;   // false on a file system without locks
    bool lostSaid = false; // the refusal of what took the folder's path was said
};

// Read by save writers on any thread; written at start-up and before writes.
std::mutex s_mutex;
Held s_held;
unsigned s_generation = 0;

// Opens and locks folder into taken; errno is left as the failure's. The
// descriptor is the folder's own: the lock cannot be undone or refused
// through anything inside it. Where the file system has no locks the
// folder is kept open all the same, so writes still go to this folder.
LockResult Take(const std::string& folder, LockCall lockCall, Held& taken, std::string& error)
{
    // Close-on-exec: a program the game starts does not keep the folder.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        const int why = errno;
        error = "save folder " + folder + " cannot be locked: " + std::strerror(why);
        if (fd >= 0) close(fd);
        errno = why;
        return LOCK_FAILED;
    }
    int result;
    do {
        result = lockCall(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const int why = errno;
    LockResult outcome = LOCK_TAKEN;
    if (result != 0) {
        if (why == EWOULDBLOCK) {
            error = "save folder " + folder +
                    " is in use by another copy of the game; end that one first, or give another folder "
                    "(--save-dir DIR)";
            outcome = LOCK_IN_USE;
        } else if (why == EOPNOTSUPP || why == ENOLCK || why == EINVAL) {
            error = "save folder " + folder + " cannot be locked (" + std::strerror(why) +
                    "); playing on without the lock: do not start a second copy of the game on it";
            outcome = LOCK_UNSUPPORTED;
        } else {
            error = "save folder " + folder + " cannot be locked: " + std::strerror(why);
            outcome = LOCK_FAILED;
        }
    }
    if (outcome != LOCK_TAKEN && outcome != LOCK_UNSUPPORTED) {
        close(fd);
        errno = why;
        return outcome;
    }
    taken.fd = fd;
    taken.place = folder;
    taken.device = info.st_dev;
    taken.inode = info.st_ino;
    taken.locked = outcome == LOCK_TAKEN;
    return outcome;
}

// Lets the folder held go (the caller holds s_mutex).
void Release()
{
    if (s_held.fd >= 0) close(s_held.fd);
    s_held = Held();
}

// Whether info is of the held folder. A folder removed keeps its
// descriptor but no name: a folder found now with its number is another,
// made since in the same place on the disk.
bool IsHeld(const struct stat& info)
{
    if (s_held.fd < 0 || info.st_dev != s_held.device || info.st_ino != s_held.inode) return false;
    struct stat held;
    return fstat(s_held.fd, &held) == 0 && held.st_nlink > 0;
}

// A descriptor of its own for the folder behind fd: its offset in the
// directory's entries is not shared with other readers.
int Reopen(int fd) { return openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The entries of the folder behind fd, through a descriptor of their own;
// the caller closes them. Null when they cannot be read.
DIR* ListFolder(int directoryFd)
{
    const int own = Reopen(directoryFd);
    DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
    if (!dir && own >= 0) close(own);
    return dir;
}

// Whether the folder behind fd holds no entries.
bool IsEmpty(int fd)
{
    DIR* dir = ListFolder(fd);
    if (!dir) return false;
    bool empty = true;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

// Refuses what has taken the held folder's path, saying so once.
int Refuse(const std::string& folder, int error, const char* what)
{
    if (!s_held.lostSaid)
        std::fprintf(stderr, "tarnwick: save folder %s %s; nothing of this game is written there\n", folder.c_str(),
                     what);
    s_held.lostSaid = true;
    errno = error;
    return -1;
}

// The held folder's path names it no more: a folder made there, or an
// empty one found there, is locked in its stead (the caller holds s_mutex).
int TakeAgain(const std::string& folder, bool found, const struct stat& info)
{
    if (found && !S_ISDIR(info.st_mode)) return Refuse(folder, ENOTDIR, "has been replaced by something that is not a folder");
    if (!found && !MakeDirs(folder)) return -1;
    Held taken;
    std::string error;
    const LockResult result = Take(folder, flock, taken, error);
    if (result == LOCK_IN_USE)
        return Refuse(folder, EWOULDBLOCK, "was removed while this game ran, and another copy of the game holds it now");
    if (result == LOCK_FAILED) return -1;
    // Files there are another game's (or a player's): never written over.
    if (!IsEmpty(taken.fd)) {
        close(taken.fd);
        return Refuse(folder, EEXIST, "has been replaced by another folder that holds files");
    }
    // As at a start on such a file system: the game plays on unlocked.
    if (result == LOCK_UNSUPPORTED) std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
    Release();
    s_held = taken;
    ++s_generation;
    return Reopen(s_held.fd);
}

} // namespace

LockResult LockSaveFolder(const std::string& folder, std::string& error, LockCall lockCall)
{
    // Held by another name, the folder would be taken for another one at a
    // later call, or another one for it.
    const std::string place = PlaceOf(folder);
    if (place != folder) {
        const int why = errno;
        error = "save folder " + folder + " cannot be locked: " +
                (place.empty() ? std::strerror(why) : "it is not named by its place " + place);
        errno = place.empty() ? why : EINVAL;
        return LOCK_FAILED;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    Held taken;
    const LockResult result = Take(folder, lockCall ? lockCall : flock, taken, error);
    if (result != LOCK_TAKEN && result != LOCK_UNSUPPORTED) return result;
    Release();
    s_held = taken;
    return result;
}

bool HoldsSaveFolderLock(int directoryFd)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    struct stat info;
    return s_held.locked && fstat(directoryFd, &info) == 0 && IsHeld(info);
}

int OpenSaveFolder(const std::string& folder, bool make)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    struct stat info;
    const bool found = stat(folder.c_str(), &info) == 0;
    const int lookup = found ? 0 : errno;
    if (found && IsHeld(info)) return Reopen(s_held.fd);
    if (s_held.fd < 0 || folder != s_held.place) {
        if (make && !MakeDirs(folder)) return -1;
        return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (!found && (lookup != ENOENT || !make)) {
        errno = lookup;
        return -1;
    }
    return TakeAgain(folder, found, info);
}

SaveFolderHandle::SaveFolderHandle(const std::string& folder, bool make) : fd(OpenSaveFolder(folder, make)) {}

SaveFolderHandle::~SaveFolderHandle()
{
    const int error = errno;
    if (fd >= 0) close(fd);
    errno = error;
}

DIR* SaveFolderHandle::List() const { return ListFolder(fd); }

bool SaveFolderHandle::Sync() const { return fsync(fd) == 0; }

unsigned SaveFolderGeneration()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_generation;
}

std::string SaveFolderErrorText(int error)
{
    switch (error) {
    case 0: return "the save folder cannot be written";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the save folder is read-only";
    case EWOULDBLOCK: return "another copy of the game holds the save folder";
    case EEXIST: return "another folder, holding files, has taken the save folder's place";
    case ENOTDIR: return "something that is not a folder stands in the save folder's path";
    default: return std::strerror(error);
    }
}

} // namespace Platform

#include "platform/SaveFolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    std::string folder; // as given when it was locked
    dev_t device = 0;
    ino_t inode = 0;
    bool lostSaid = false; // the loss of the folder to another game was said
};

// Read by save writers on any thread; written at start-up and before writes.
std::mutex s_mutex;
Held s_held;

// Opens and locks folder into taken. The descriptor is the folder's own:
// the lock cannot be undone or refused through anything inside it.
LockResult Take(const std::string& folder, LockCall lockCall, Held& taken, std::string& error)
{
    // Close-on-exec: a program the game starts does not keep the folder.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        error = "save folder " + folder + " cannot be locked: " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return LOCK_FAILED;
    }
    int result;
    do {
        result = lockCall(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) {
            error = "save folder " + folder +
                    " is in use by another copy of the game; end that one first, or give another folder "
                    "(--save-dir DIR)";
            return LOCK_IN_USE;
        }
        if (why == EOPNOTSUPP || why == ENOLCK || why == EINVAL) {
            error = "save folder " + folder + " cannot be locked (" + std::strerror(why) +
                    "); playing on without the lock: do not start a second copy of the game on it";
            return LOCK_UNSUPPORTED;
        }
        error = "save folder " + folder + " cannot be locked: " + std::strerror(why);
        return LOCK_FAILED;
    }
    taken.fd = fd;
    taken.folder = folder;
    taken.device = info.st_dev;
    taken.inode = info.st_ino;
    return LOCK_TAKEN;
}

// Lets the folder held go (the caller holds s_mutex).
void Release()
{
    if (s_held.fd >= 0) close(s_held.fd);
    s_held = Held();
}

} // namespace

LockResult LockSaveFolder(const std::string& folder, std::string& error, LockCall lockCall)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    Held taken;
    const LockResult result = Take(folder, lockCall ? lockCall : flock, taken, error);
    if (result != LOCK_TAKEN) return result;
    Release();
    s_held = taken;
    return LOCK_TAKEN;
}

bool HoldsSaveFolderLock(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_held.fd < 0) return false;
    struct stat info;
    return stat(directory.c_str(), &info) == 0 && info.st_dev == s_held.device && info.st_ino == s_held.inode;
}

bool MakeSaveFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_held.fd < 0 || folder != s_held.folder) return MakeDirs(folder);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && info.st_dev == s_held.device && info.st_ino == s_held.inode) return true;
    // The folder held has gone: the one made in its place is locked before
    // anything is written there, so a game started meanwhile is refused.
    if (!MakeDirs(folder)) return false;
    Held taken;
    std::string error;
    switch (Take(folder, flock, taken, error)) {
    case LOCK_TAKEN:
        Release();
        s_held = taken;
        return true;
    case LOCK_UNSUPPORTED:
        // As at a start on such a file system: the game plays on unlocked.
        Release();
        std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
        return true;
    case LOCK_IN_USE:
        error = "save folder " + folder + " was removed while this game ran, and another copy of the game holds it now";
        break;
    default:
        break;
    }
    if (!s_held.lostSaid)
        std::fprintf(stderr, "tarnwick: %s; this game's progress is not saved there any more\n", error.c_str());
    s_held.lostSaid = true;
    return false;
}

} // namespace Platform

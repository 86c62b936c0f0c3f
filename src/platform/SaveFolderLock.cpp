#include "platform/SaveFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

const char* const SAVE_FOLDER_LOCK_NAME = "tarnwick.lock";

namespace {

struct Held {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

// Read by save writers on any thread; written at start-up and by tests.
std::mutex s_mutex;
Held s_held;

} // namespace

LockResult LockSaveFolder(const std::string& folder, std::string& error)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    const std::string path = folder + '/' + SAVE_FOLDER_LOCK_NAME;
    // Close-on-exec: a program the game starts does not keep the folder.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "save folder " + folder + " cannot be locked: " + path + ": " + std::strerror(errno);
        return LOCK_FAILED;
    }
    struct stat folderInfo;
    if (stat(folder.c_str(), &folderInfo) != 0) {
        error = "save folder " + folder + " cannot be locked: " + std::strerror(errno);
        close(fd);
        return LOCK_FAILED;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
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
        error = "save folder " + folder + " cannot be locked: " + std::strerror(why);
        return LOCK_FAILED;
    }
    if (s_held.fd >= 0) close(s_held.fd);
    s_held.fd = fd;
    s_held.device = folderInfo.st_dev;
    s_held.inode = folderInfo.st_ino;
    return LOCK_TAKEN;
}

bool HoldsSaveFolderLock(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_held.fd < 0) return false;
    struct stat info;
    return stat(directory.c_str(), &info) == 0 && info.st_dev == s_held.device && info.st_ino == s_held.inode;
}

void UnlockSaveFolder()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_held.fd >= 0) close(s_held.fd);
    s_held = Held();
}

} // namespace Platform

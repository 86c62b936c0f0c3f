#include "zelk/vfs/SafeWrite.h"

#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "zelk/vfs/NativeMount.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

// Tries with a new name when a leftover file already holds one.
const int CREATE_ATTEMPTS = 64;
// Names set aside files may not take, because folders hold them, passed
// over before moving aside gives up.
const int MAX_PASSED_OVER = 16;

std::atomic<uint32_t> s_sequence{0};

void Report(const NarrowString& target, const char* why, int error)
{
    if (error)
        std::fprintf(stderr, "tarnwick: cannot save %s: %s: %s\n", target.c_str(), why, std::strerror(error));
    else
        std::fprintf(stderr, "tarnwick: cannot save %s: %s\n", target.c_str(), why);
}

// The directory part of a native path ("." when it has none).
NarrowString DirectoryOf(const NarrowString& path)
{
    size_t slash = path.rfind('/');
    if (slash == NarrowString::npos) return NarrowString(".");
    if (slash == 0) return NarrowString("/");
    return path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* data, uint32_t size)
{
    uint32_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    return true;
}

// Creates a temporary beside target that no other writer uses; -1 with errno
// set when none can be made.
int CreateTemporary(const NarrowString& target, NarrowString& temporary)
{
    const NarrowString prefix = SafeWriteTemporaryPrefix(target.c_str());
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = prefix;
        temporary << static_cast<unsigned long>(getpid()) << "-" << static_cast<unsigned long>(s_sequence++);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether the process whose id a temporary's name carries may still be
// writing it. This process's own are in progress; another id is not when
// no process has it, nor when this process holds the folder's lock: no other
// game writes there, so a process of that id is a later one that reuses it.
bool WriterMayRun(long pid, bool folderIsOurs)
{
    if (static_cast<pid_t>(pid) == getpid()) return true;
    if (folderIsOurs) return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Temporaries of target left by writers that were killed: a name whose
// process no longer writes belongs to no save in progress.
void RemoveAbandonedTemporaries(const NarrowString& target)
{
    const NarrowString directory = DirectoryOf(target);
    const NarrowString prefix = SafeWriteTemporaryPrefix(target.c_str());
    const NarrowString namePrefix = prefix.substr(prefix.rfind('/') == NarrowString::npos ? 0 : prefix.rfind('/') + 1);
    const bool folderIsOurs = Platform::HoldsSaveFolderLock(directory.c_str());
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, namePrefix.c_str(), namePrefix.size()) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(entry->d_name + namePrefix.size(), &end, 10);
        if (pid <= 0 || *end != '-') continue;
        if (WriterMayRun(pid, folderIsOurs)) continue;
        NarrowString stale = directory;
        stale << "/" << entry->d_name;
        unlink(stale.c_str());
    }
    closedir(dir);
}

enum Outcome { REPLACED, NOT_STARTED, FAILED };

// One replacement of the native file target; why (and errno) say what failed.
// NOT_STARTED: no temporary could be made, so nothing was written.
Outcome ReplaceNative(const NarrowString& target, const uint8_t* data, uint32_t size, const char*& why)
{
    g_vfsAccess = 1;
    NarrowString temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        why = "cannot create a temporary file beside it";
        return NOT_STARTED;
    }
    bool ok = true;
    if (!WriteAll(fd, data, size)) {
        why = "cannot write";
        ok = false;
    } else if (fsync(fd) != 0) {
        why = "cannot flush to the disk";
        ok = false;
    }
    int saved = errno;
    if (close(fd) != 0 && ok) {
        why = "cannot close";
        saved = errno;
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        why = "cannot rename the temporary file over it";
        saved = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        errno = saved;
        return FAILED;
    }
    // The new name must reach the disk too, or a power loss brings back the
    // old file (or none).
    int directory = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = directory >= 0 && fsync(directory) == 0;
    saved = errno;
    if (directory >= 0) close(directory);
    RemoveAbandonedTemporaries(target);
    if (!synced) {
        why = "written, but its directory cannot be flushed to the disk";
        errno = saved;
        return FAILED;
    }
    return REPLACED;
}


// Makes a rename in directory of target reach the disk.
void SyncDirectoryOf(const NarrowString& target)
{
    int directory = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

// Renames target to aside and makes the rename reach the disk. 0 when done;
// otherwise the error, said in one line on the standard error (not when
// missingIsQuiet and there is no target: the caller looks elsewhere).
int RenameAside(const NarrowString& target, const NarrowString& aside, bool missingIsQuiet)
{
    if (std::rename(target.c_str(), aside.c_str()) == 0) {
        SyncDirectoryOf(target);
        return 0;
    }
    const int error = errno;
    if (error != ENOENT || !missingIsQuiet)
        std::fprintf(stderr, "tarnwick: cannot move %s aside to %s: %s\n", target.c_str(), aside.c_str(),
                     std::strerror(error));
    return error;
}

// How a target is named: as it stands (MakePath), or for a write, which
// first makes the save storage's data directory (MakeWritePath).
enum TargetUse { TARGET_EXISTING, TARGET_WRITE };

// Calls visit(native target) for each native mount that takes path,
// following the mounts' fall-through flags as Vfs::OpenWrite does; stops
// when visit returns false.
template <class Visit>
void ForEachNativeTarget(const char* path, TargetUse use, Visit visit)
{
    for (VfsMount* mount = Vfs::FindMount(path); mount;
         mount = mount->GetNext() ? Vfs::FindMount(path, mount->GetNext()) : nullptr) {
        NativeMount* native = dynamic_cast<NativeMount*>(mount);
        const char* relative = path + mount->GetPrefixLength();
        NarrowString target;
        if (native && (use == TARGET_WRITE ? native->MakeWritePath(relative, target)
                                           : native->MakePath(relative, target))) {
            target = Platform::MapPath(target.c_str()).c_str();
            if (!visit(target)) return;
        }
        if (!(mount->GetFlags() & VfsMount::FLAG_FALL_THROUGH)) return;
    }
}

bool NewerThan(const struct stat& a, const struct stat& b)
{
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

struct Leftover {
    NarrowString name; // the directory entry
    struct stat info;
    unsigned long sequence;
};

// The temporaries of target in its directory that no running writer owns:
// those of processes that no longer write (WriterMayRun), and this
// process's own (the caller guarantees that none of its writes of target is
// under way).
std::vector<Leftover> AbandonedTemporaries(const NarrowString& target)
{
    std::vector<Leftover> found;
    const NarrowString directory = DirectoryOf(target);
    const bool folderIsOurs = Platform::HoldsSaveFolderLock(directory.c_str());
    const NarrowString prefix = SafeWriteTemporaryPrefix(target.c_str());
    const NarrowString namePrefix = prefix.substr(prefix.rfind('/') == NarrowString::npos ? 0 : prefix.rfind('/') + 1);
    DIR* dir = opendir(directory.c_str());
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, namePrefix.c_str(), namePrefix.size()) != 0) continue;
        const char* digits = entry->d_name + namePrefix.size();
        char* end = nullptr;
        long pid = std::strtol(digits, &end, 10);
        if (end == digits || pid <= 0 || *end != '-') continue;
        const char* sequenceDigits = end + 1;
        unsigned long sequence = std::strtoul(sequenceDigits, &end, 10);
        if (end == sequenceDigits || *end) continue;
        if (static_cast<pid_t>(pid) != getpid() && WriterMayRun(pid, folderIsOurs)) continue;
        Leftover leftover;
        leftover.name = entry->d_name;
        leftover.sequence = sequence;
        NarrowString full = directory;
        full << "/" << entry->d_name;
        if (lstat(full.c_str(), &leftover.info) != 0) continue;
        found.push_back(leftover);
    }
    closedir(dir);
    return found;
}

bool RecoverNative(const char* path, const NarrowString& target, TemporaryCheck check, void* user)
{
    std::vector<Leftover> leftovers = AbandonedTemporaries(target);
    if (leftovers.empty()) return false;
    // Newest first: the last complete write is the one to keep.
    std::sort(leftovers.begin(), leftovers.end(), [](const Leftover& a, const Leftover& b) {
        if (NewerThan(a.info, b.info)) return true;
        if (NewerThan(b.info, a.info)) return false;
        return a.sequence > b.sequence;
    });
    struct stat current;
    const bool hasTarget = lstat(target.c_str(), &current) == 0;
    const NarrowString directory = DirectoryOf(target);
    const size_t baseLength = target.size() - (target.rfind('/') == NarrowString::npos ? 0 : target.rfind('/') + 1);
    bool recovered = false;
    for (const Leftover& leftover : leftovers) {
        NarrowString full = directory;
        full << "/" << leftover.name;
        if (!recovered && S_ISREG(leftover.info.st_mode) && (!hasTarget || NewerThan(leftover.info, current))) {
            NarrowString tempPath(path);
            tempPath += leftover.name.substr(baseLength);
            if (check(tempPath.c_str(), user) && std::rename(full.c_str(), target.c_str()) == 0) {
                recovered = true;
                continue;
            }
        }
        unlink(full.c_str());
    }
    SyncDirectoryOf(target);
    return recovered;
}

} // namespace

NarrowString SafeWriteTemporaryPrefix(const char* target)
{
    NarrowString prefix(target ? target : "");
    prefix += ".tmp.";
    return prefix;
}

bool SafeWriteFile(const char* path, const void* data, uint32_t size)
{
    if (!path) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The first native mount that takes the path; where not even a temporary
    // can be made, the next mount that the fall-through flags allow.
    NarrowString failedTarget(path);
    const char* why = "no writable mount holds the path";
    int error = 0;
    bool replaced = false;
    ForEachNativeTarget(path, TARGET_WRITE, [&](const NarrowString& target) {
        errno = 0;
        Outcome outcome = ReplaceNative(target, bytes, size, why);
        replaced = outcome == REPLACED;
        if (replaced) return false;
        error = errno;
        failedTarget = target;
        return outcome == NOT_STARTED;
    });
    if (replaced) return true;
    Report(failedTarget, why, error);
    return false;
}

bool MoveAside(const char* path, const char* suffix)
{
    if (!path || !suffix) return false;
    bool moved = true;
    ForEachNativeTarget(path, TARGET_EXISTING, [&](const NarrowString& target) {
        NarrowString aside(target);
        aside += suffix;
        g_vfsAccess = 1;
        const int error = RenameAside(target, aside, true);
        if (error == ENOENT) return true; // none here: try the next mount
        moved = error == 0;
        return false;
    });
    return moved;
}

bool MoveAsideNumbered(const char* path, const char* suffix, int keep)
{
    if (!path || !suffix || keep < 1) return false;
    bool moved = true;
    ForEachNativeTarget(path, TARGET_EXISTING, [&](const NarrowString& target) {
        g_vfsAccess = 1;
        struct stat info;
        if (lstat(target.c_str(), &info) != 0) return errno == ENOENT; // none here: try the next mount
        // The first free name; when every one is taken, the oldest's. A
        // name that something other than a file holds (a folder) is no slot:
        // it is passed over, never a reason to stop saving.
        NarrowString aside;
        NarrowString oldestName;
        struct stat oldest = {};
        int slots = 0;
        for (int i = 0; slots < keep && i < keep + MAX_PASSED_OVER; ++i) {
            NarrowString name(target);
            name += suffix;
            if (i > 0) name << "." << i;
            struct stat taken;
            if (lstat(name.c_str(), &taken) != 0) {
                aside = name;
                break;
            }
            if (S_ISDIR(taken.st_mode)) continue;
            ++slots;
            if (oldestName.empty() || NewerThan(oldest, taken)) {
                oldest = taken;
                oldestName = name;
            }
        }
        if (aside.empty()) aside = oldestName;
        if (aside.empty()) {
            std::fprintf(stderr, "tarnwick: cannot move %s aside: every %s name is taken by a folder\n",
                         target.c_str(), suffix);
            moved = false;
            return false;
        }
        moved = RenameAside(target, aside, false) == 0;
        return false;
    });
    return moved;
}

bool RecoverTemporaries(const char* path, TemporaryCheck check, void* user)
{
    if (!path || !check) return false;
    bool recovered = false;
    ForEachNativeTarget(path, TARGET_EXISTING, [&](const NarrowString& target) {
        g_vfsAccess = 1;
        if (RecoverNative(path, target, check, user)) recovered = true;
        return true;
    });
    return recovered;
}

} // namespace Zelk

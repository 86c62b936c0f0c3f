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
#include <map>
#include <mutex>
#include <string>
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

// The last failure said for each target: saves tried again and again while
// a disk stays full say it once, until the target is written or fails
// otherwise.
std::mutex s_reportMutex;
std::map<std::string, std::string> s_reported;

// folderError: the error is that of opening the target's folder.
void Report(const NarrowString& target, const char* why, int error, bool folderError = false)
{
    std::string line = std::string("tarnwick: cannot save ") + target.c_str() + ": " + why;
    if (error)
        line += std::string(": ") + (folderError ? Platform::SaveFolderErrorText(error) : std::strerror(error));
    {
        std::lock_guard<std::mutex> lock(s_reportMutex);
        std::string& said = s_reported[target.c_str()];
        if (said == line) return;
        said = line;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Written(const NarrowString& target)
{
    std::lock_guard<std::mutex> lock(s_reportMutex);
    s_reported.erase(target.c_str());
}

// The directory part of a native path ("." when it has none).
NarrowString DirectoryOf(const NarrowString& path)
{
    size_t slash = path.rfind('/');
    if (slash == NarrowString::npos) return NarrowString(".");
    if (slash == 0) return NarrowString("/");
    return path.substr(0, slash);
}

NarrowString NameOf(const NarrowString& path)
{
    size_t slash = path.rfind('/');
    return slash == NarrowString::npos ? path : NarrowString(path.substr(slash + 1));
}

// The folder of a native file, open for the operations on the file: every
// one goes through it, so a write lands in the folder that was opened
// (the save folder this game locked, Platform::OpenSaveFolder), whatever
// its path names meanwhile. errno says why it did not open.
struct Folder : Platform::SaveFolderHandle {
    Folder(const NarrowString& target, bool make)
        : SaveFolderHandle(DirectoryOf(target).c_str(), make), name(NameOf(target))
    {
    }

    const NarrowString name; // the file's name in the folder
};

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

// Creates a temporary beside the file that no other writer uses; -1 with
// errno set when none can be made.
int CreateTemporary(const Folder& folder, NarrowString& temporary)
{
    const NarrowString prefix = SafeWriteTemporaryPrefix(folder.name.c_str());
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = prefix;
        temporary << static_cast<unsigned long>(getpid()) << "-" << static_cast<unsigned long>(s_sequence++);
        int fd = openat(folder.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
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

// Temporaries of the file left by writers that were killed: a name whose
// process no longer writes belongs to no save in progress.
void RemoveAbandonedTemporaries(const Folder& folder)
{
    const NarrowString namePrefix = SafeWriteTemporaryPrefix(folder.name.c_str());
    const bool folderIsOurs = Platform::HoldsSaveFolderLock(folder.fd);
    DIR* dir = folder.List();
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, namePrefix.c_str(), namePrefix.size()) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(entry->d_name + namePrefix.size(), &end, 10);
        if (pid <= 0 || *end != '-') continue;
        if (WriterMayRun(pid, folderIsOurs)) continue;
        unlinkat(folder.fd, entry->d_name, 0);
    }
    closedir(dir);
}

enum Outcome { REPLACED, NOT_STARTED, FAILED };

// One replacement of the native file target; why (and errno) say what failed,
// folderError that it was the folder that could not be opened.
// NOT_STARTED: no temporary could be made, so nothing was written.
Outcome ReplaceNative(const NarrowString& target, bool make, const uint8_t* data, uint32_t size, const char*& why,
                      bool& folderError)
{
    g_vfsAccess = 1;
    const Folder folder(target, make);
    if (folder.fd < 0) {
        why = "cannot create a temporary file beside it";
        folderError = true;
        return NOT_STARTED;
    }
    NarrowString temporary;
    int fd = CreateTemporary(folder, temporary);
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
    if (ok && renameat(folder.fd, temporary.c_str(), folder.fd, folder.name.c_str()) != 0) {
        why = "cannot rename the temporary file over it";
        saved = errno;
        ok = false;
    }
    if (!ok) {
        unlinkat(folder.fd, temporary.c_str(), 0);
        errno = saved;
        return FAILED;
    }
    // The new name must reach the disk too, or a power loss brings back the
    // old file (or none).
    const bool synced = folder.Sync();
    saved = errno;
    RemoveAbandonedTemporaries(folder);
    if (!synced) {
        why = "written, but its directory cannot be flushed to the disk";
        errno = saved;
        return FAILED;
    }
    return REPLACED;
}

// Renames the file to aside in its folder and makes the rename reach the
// disk. 0 when done; otherwise the error, said in one line on the standard
// error (not when missingIsQuiet and there is no file: the caller looks
// elsewhere).
int RenameAside(const Folder& folder, const NarrowString& target, const NarrowString& aside, bool missingIsQuiet)
{
    if (renameat(folder.fd, folder.name.c_str(), folder.fd, NameOf(aside).c_str()) == 0) {
        folder.Sync();
        return 0;
    }
    const int error = errno;
    if (error != ENOENT || !missingIsQuiet)
        std::fprintf(stderr, "tarnwick: cannot move %s aside to %s: %s\n", target.c_str(), aside.c_str(),
                     std::strerror(error));
    return error;
}

// Calls visit(native target, save storage) for each native mount that takes
// path, following the mounts' fall-through flags as Vfs::OpenWrite does;
// stops when visit returns false.
template <class Visit>
void ForEachNativeTarget(const char* path, Visit visit)
{
    for (VfsMount* mount = Vfs::FindMount(path); mount;
         mount = mount->GetNext() ? Vfs::FindMount(path, mount->GetNext()) : nullptr) {
        NativeMount* native = dynamic_cast<NativeMount*>(mount);
        const char* relative = path + mount->GetPrefixLength();
        NarrowString target;
        if (native && native->MakePath(relative, target)) {
            target = Platform::MapPath(target.c_str()).c_str();
            if (!visit(target, native->IsSaveStorage())) return;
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

// The temporaries of the file in its folder that no running writer owns:
// those of processes that no longer write (WriterMayRun), and this
// process's own (the caller guarantees that none of its writes of the file
// is under way).
std::vector<Leftover> AbandonedTemporaries(const Folder& folder)
{
    std::vector<Leftover> found;
    const bool folderIsOurs = Platform::HoldsSaveFolderLock(folder.fd);
    const NarrowString namePrefix = SafeWriteTemporaryPrefix(folder.name.c_str());
    DIR* dir = folder.List();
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
        if (fstatat(folder.fd, entry->d_name, &leftover.info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        found.push_back(leftover);
    }
    closedir(dir);
    return found;
}

Recovery RecoverNative(const char* path, const NarrowString& target, TemporaryCheck check, void* user)
{
    const Folder folder(target, false);
    if (folder.fd < 0) return RECOVERY_NONE;
    std::vector<Leftover> leftovers = AbandonedTemporaries(folder);
    if (leftovers.empty()) return RECOVERY_NONE;
    // Newest first: the last complete write is the one to keep.
    std::sort(leftovers.begin(), leftovers.end(), [](const Leftover& a, const Leftover& b) {
        if (NewerThan(a.info, b.info)) return true;
        if (NewerThan(b.info, a.info)) return false;
        return a.sequence > b.sequence;
    });
    struct stat current;
    const bool hasTarget = fstatat(folder.fd, folder.name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0;
    const size_t baseLength = folder.name.size();
    Recovery recovery = RECOVERY_NONE;
    for (const Leftover& leftover : leftovers) {
        if (recovery == RECOVERY_NONE && S_ISREG(leftover.info.st_mode) &&
            (!hasTarget || NewerThan(leftover.info, current))) {
            NarrowString tempPath(path);
            tempPath += leftover.name.substr(baseLength);
            const TemporaryVerdict verdict = check(tempPath.c_str(), user);
            if (verdict == TEMPORARY_UNDECIDED) {
                recovery = RECOVERY_UNDECIDED;
                break;
            }
            if (verdict == TEMPORARY_COMPLETE &&
                renameat(folder.fd, leftover.name.c_str(), folder.fd, folder.name.c_str()) == 0) {
                recovery = RECOVERY_COMPLETED;
                continue;
            }
        }
        unlinkat(folder.fd, leftover.name.c_str(), 0);
    }
    folder.Sync();
    return recovery;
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
    if (!path) {
        errno = EINVAL;
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The first native mount that takes the path; where not even a temporary
    // can be made, the next mount that the fall-through flags allow. What
    // failed is the first mount's failure, unless a later one started to
    // write and failed there.
    NarrowString failedTarget(path);
    const char* why = "no writable mount holds the path";
    int error = 0;
    bool folderError = false;
    bool failed = false;
    bool replaced = false;
    ForEachNativeTarget(path, [&](const NarrowString& target, bool saveStorage) {
        errno = 0;
        const char* reason = nullptr;
        bool ofFolder = false;
        Outcome outcome = ReplaceNative(target, saveStorage, bytes, size, reason, ofFolder);
        replaced = outcome == REPLACED;
        if (replaced) {
            Written(target);
            return false;
        }
        if (!failed || outcome == FAILED) {
            error = errno;
            why = reason;
            folderError = ofFolder;
            failedTarget = target;
            failed = true;
        }
        return outcome == NOT_STARTED;
    });
    if (replaced) return true;
    Report(failedTarget, why, error, folderError);
    errno = error ? error : ENOENT;
    return false;
}

bool MoveAside(const char* path, const char* suffix)
{
    if (!path || !suffix) return false;
    bool moved = true;
    ForEachNativeTarget(path, [&](const NarrowString& target, bool) {
        g_vfsAccess = 1;
        const Folder folder(target, false);
        if (folder.fd < 0) {
            if (errno == ENOENT) return true; // no folder, so no file here: try the next mount
            std::fprintf(stderr, "tarnwick: cannot move %s aside: %s\n", target.c_str(),
                         Platform::SaveFolderErrorText(errno).c_str());
            moved = false;
            return false;
        }
        NarrowString aside(target);
        aside += suffix;
        const int error = RenameAside(folder, target, aside, true);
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
    ForEachNativeTarget(path, [&](const NarrowString& target, bool) {
        g_vfsAccess = 1;
        const Folder folder(target, false);
        struct stat info;
        // None here: try the next mount. Where the folder cannot be looked
        // into, the write that follows fails there too and says why.
        if (folder.fd < 0 || fstatat(folder.fd, folder.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        // The first free name; when every one is taken, the oldest's. A
        // name that something other than a file holds (a folder) is no slot:
        // it is passed over, never a reason to stop saving.
        NarrowString aside;
        NarrowString oldestName;
        struct stat oldest = {};
        int slots = 0;
        for (int i = 0; slots < keep && i < keep + MAX_PASSED_OVER; ++i) {
            NarrowString name(folder.name);
            name += suffix;
            if (i > 0) name << "." << i;
            struct stat taken;
            if (fstatat(folder.fd, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0) {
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
            errno = EISDIR;
            moved = false;
            return false;
        }
        NarrowString asidePath = DirectoryOf(target);
        asidePath << "/" << aside;
        moved = RenameAside(folder, target, asidePath, false) == 0;
        return false;
    });
    return moved;
}

Recovery RecoverTemporaries(const char* path, TemporaryCheck check, void* user)
{
    if (!path || !check) return RECOVERY_NONE;
    Recovery recovery = RECOVERY_NONE;
    ForEachNativeTarget(path, [&](const NarrowString& target, bool) {
        g_vfsAccess = 1;
        // Undecided anywhere outweighs completed elsewhere.
        const Recovery here = RecoverNative(path, target, check, user);
        if (here > recovery) recovery = here;
        return true;
    });
    return recovery;
}

bool RemoveNativeFile(const char* target)
{
    if (!target) return false;
    g_vfsAccess = 1;
    const Folder folder(NarrowString(target), false);
    return folder.fd >= 0 && unlinkat(folder.fd, folder.name.c_str(), 0) == 0;
}

} // namespace Zelk

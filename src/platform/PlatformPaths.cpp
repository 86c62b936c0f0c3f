/*
 * Keeps one process-wide pair of folders and turns path names into places on disk. ProgramPaths
 * builds a pair from the options, the environment and the executable's location but does not store
 * it; SetPaths does, and MapPath and SaveFolder read what was stored last. CheckSaveFolder is the
 * step that prepares the disk: it tests the length, makes the folder, tests access, then resolves
 * it and tests the length again. Nothing here takes a lock, so SetPaths must not run while another
 * thread reads the paths.
 */
#include "platform/PlatformPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformOptions.h"

namespace Platform {

namespace {

const char APP_DIR[] = "./app/native";
// The save folder when none is set: in the working directory.
const char UNSET_SAVE_FOLDER[] = "./data";

Paths& State()
{
    static Paths paths;
    return paths;
}

// dir in place of folder when path is folder itself or lies below it.
bool Replace(const std::string& path, const char* folder, const std::string& dir, std::string& out)
{
    std::string prefix(folder);
    if (dir.empty() || path.compare(0, prefix.size(), prefix) != 0) return false;
    // The prefix has to end at a name boundary: with dir "/opt/res", "./app/native/a.png" becomes
    // "/opt/res/a.png", but "./app/native2/a.png" is left alone because '2' follows the prefix.
    if (path.size() > prefix.size() && path[prefix.size()] != '/') return false;
    out = dir + path.substr(prefix.size());
    return true;
}

std::string ExecutableDir()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return ".";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Whether folder leaves room for the longest name a save file, a set-aside
// copy or a save's temporary takes beside it; else error says why.
bool FitsSaveNames(const std::string& folder, const std::string& hint, std::string& error)
{
    const size_t SAVE_NAME_ROOM = 128;
    // With a PATH_MAX of 4096, a folder of 3967 characters passes and one of 3968 is refused.
    if (folder.empty() || folder.size() + SAVE_NAME_ROOM >= PATH_MAX) {
        error = "save folder " + folder.substr(0, 80) + (folder.size() > 80 ? "..." : "") +
                (folder.empty() ? " is empty" : " has too long a path") + hint;
        return false;
    }
    for (size_t start = 0; start < folder.size();) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        if (slash - start > NAME_MAX) {
            error = "save folder " + folder.substr(0, 80) + "... has a name too long for a folder" + hint;
            return false;
        }
        start = slash + 1;
    }
    return true;
}

} // namespace

void SetPaths(const Paths& paths) { State() = paths; }
const Paths& GetPaths() { return State(); }

std::string MapPath(const std::string& enginePath)
{
    std::string mapped;
    if (Replace(enginePath, APP_DIR, State().resources, mapped)) return mapped;
    return enginePath;
}

std::string SaveFolder() { return State().saves.empty() ? UNSET_SAVE_FOLDER : State().saves; }

std::string DefaultSaveDir()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over and HOME decides instead.
    if (data && data[0] == '/') return std::string(data) + "/tarnwick";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/tarnwick";
}

Paths ProgramPaths(const Options& options)
{
    Paths paths;
    paths.resources = options.resourcesDir.empty() ? ExecutableDir() + "/app/native" : options.resourcesDir;
    paths.saves = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    return paths;
}

bool CheckSaveFolder(const std::string& folder, std::string& place, std::string& error)
{
    const std::string hint = "; give a folder the game can keep its saves in (--save-dir DIR)";
    if (!FitsSaveNames(folder, hint, error)) return false;
    struct stat info;
    // A failing stat is no error yet: a missing folder is made below, and MakeDirs reports what
    // stands in the way.
    if (stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        error = "save folder " + folder + " is not a folder" + hint;
        return false;
    }
    if (!MakeDirs(folder)) {
        error = "save folder " + folder + " cannot be made: " + std::strerror(errno) + hint;
        return false;
    }
    // Creating files in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "save folder " + folder + " cannot be written to: " + std::strerror(errno) + hint;
        return false;
    }
    // The save files' names are built on the place, which may be longer
    // than the name given (a short relative one, a link).
    const std::string found = PlaceOf(folder);
    if (found.empty()) {
        error = "save folder " + folder + " cannot be found: " + std::strerror(errno) + hint;
        return false;
    }
    if (!FitsSaveNames(found, hint, error)) return false;
    // Set on success only; after a false return the caller's place is unchanged.
    place = found;
    return true;
}

std::string PlaceOf(const std::string& folder)
{
    char place[PATH_MAX];
    return realpath(folder.c_str(), place) ? std::string(place) : std::string();
}

bool MakeDirs(const std::string& path)
{
    if (path.empty()) return false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    size_t slash = path.find_last_of('/');
    // Parents are made first, and a slash at index 0 ends the recursion at the root. For "a/b/"
    // the inner call already makes "a/b", so the outer mkdir fails with EEXIST, which the next
    // line takes as success.
    if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash))) return false;
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace Platform

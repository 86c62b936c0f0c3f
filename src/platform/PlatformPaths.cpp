#include "platform/PlatformPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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
    if (path.size() > prefix.size() && path[prefix.size()] != '/') return false;
    out = dir + path.substr(prefix.size());
    return true;
}

std::string ExecutableDir()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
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

bool MakeDirs(const std::string& path)
{
    if (path.empty()) return false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash))) return false;
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace Platform

/*
 * Checks a path by its text alone, without touching the file system; an empty path passes.
 */
#include "skirmer/world/LevelPath.h"

namespace Skirmer {
namespace World {

bool IsSafeLevelPath(const std::string& path)
{
    if (path.empty()) return true;
    if (path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return false;
    if (path.compare(0, 5, "save/") == 0 || path.compare(0, 5, "save\\") == 0) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Whole components are compared, so "a/../b" is refused while "a..b" passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

} // namespace World
} // namespace Skirmer

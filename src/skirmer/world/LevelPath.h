#pragma once
// Paths read from level data name files of the resource tree: relative,
// without a ".." component, and never under "save/", where a level could
// otherwise reach the player's saved files.
#include <string>

namespace Skirmer {
namespace World {

bool IsSafeLevelPath(const std::string& path);

} // namespace World
} // namespace Skirmer

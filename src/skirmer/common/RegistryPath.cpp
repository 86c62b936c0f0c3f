/*
 * Builds a registry path one level below a branch and answers unusable input with an empty string
 * instead of an altered path.
 */
#include "skirmer/common/RegistryPath.h"

namespace Skirmer {
namespace RegistryPath {

bool IsComponent(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // An embedded null is refused too, because a path passed on as a C string would end there.
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Join(const char* branch, const std::string& name)
{
    // Only the name must be a single component; the branch may hold slashes. "/gifts" and
    // "received" give "/gifts/received", while "a/b" as the name gives an empty string.
    if (!branch || !*branch || !IsComponent(name)) return std::string();
    return std::string(branch) + "/" + name;
}

} // namespace RegistryPath
} // namespace Skirmer

#pragma once
// Registry paths built at run time from a branch and a key or id. An id that
// comes from outside (a download, a remote service) must stay one component:
// a name holding "/", or one that is "." or "..", would address another key.
#include <string>

namespace Skirmer {
namespace RegistryPath {

// True for a name usable as one path component.
bool IsComponent(const std::string& name);
// branch + "/" + name; empty when name is not one component (the caller then
// reads or writes nothing).
std::string Join(const char* branch, const std::string& name);

} // namespace RegistryPath
} // namespace Skirmer

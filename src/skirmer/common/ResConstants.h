#pragma once
// The resource archive mounted at the root.

namespace Skirmer {
namespace ResConstants {

extern const char* RES_PAK;

} // namespace ResConstants
} // namespace Skirmer

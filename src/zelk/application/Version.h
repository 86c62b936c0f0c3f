#pragma once
#include "zelk/base/NarrowString.h"

namespace Zelk {
namespace Version {
// "ZELK master.<8 hex digits of the source revision> built <Mon DD YYYY HH:MM:SS>".
extern const NarrowString String;
} // namespace Version
} // namespace Zelk

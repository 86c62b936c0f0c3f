#pragma once
// Display facts behind the registry's "/machine" keys, read from the
// application's display at the moment of the call. Without an application or
// display they read 0 (orientation: the start-up mask of all four, 15).
#include <cstdint>

namespace Zelk {

int32_t MachineDisplayWidth();
int32_t MachineDisplayHeight();
int32_t MachineDisplayOrientation();

} // namespace Zelk

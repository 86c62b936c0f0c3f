#pragma once

namespace Zelk {
// Global time scale: multiplies the elapsed time given to application updates
// and the mixer's playback rate. 1.0 at start.
extern float g_timeSkew;
} // namespace Zelk

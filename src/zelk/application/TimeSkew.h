#pragma once
#include <atomic>

namespace Zelk {
// Global time scale: multiplies the elapsed time given to application updates
// and the mixer's playback rate. 1.0 at start. The console sets it on the
// main thread while the audio thread reads it.
extern std::atomic<float> g_timeSkew;
} // namespace Zelk

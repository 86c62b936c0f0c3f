#pragma once
// Wall clock and sleeping.
#include <cstdint>

namespace Zelk {

// Milliseconds since the epoch (gettimeofday), in 64 bits.
uint64_t GetTimeMs();
// Seconds since the epoch.
int32_t GetTime();
// Sleeps the whole seconds with sleep() and the rest with usleep().
void Sleep(float seconds);

// How Sleep splits a duration: whole seconds (truncated toward zero) and the
// remaining microseconds.
struct SleepSplit {
    unsigned int seconds;
    unsigned int microseconds;
};
SleepSplit SplitSleep(float seconds);

} // namespace Zelk

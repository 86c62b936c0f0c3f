/*
 * Reads the wall clock and blocks the calling thread, cutting a sleep into whole seconds and a
 * remainder in microseconds.
 */
#include "zelk/application/doruvori/DoruvoriTime.h"

#include <ctime>
#include <sys/time.h>
#include <unistd.h>

namespace Zelk {

uint64_t GetTimeMs()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
}

int32_t GetTime() { return static_cast<int32_t>(time(nullptr)); }

SleepSplit SplitSleep(float seconds)
{
    SleepSplit split = {0, 0};
    if (!(seconds > 0.0f)) return split; // negative and NaN durations sleep not at all
    int whole = static_cast<int>(seconds);
    split.seconds = static_cast<unsigned int>(whole);
    // The fraction is below one, so this stays under one million, the limit POSIX sets for usleep:
    // 2.5 seconds splits into 2 and 500000.
    split.microseconds = static_cast<unsigned int>((seconds - static_cast<float>(whole)) * 1000000.0f);
    return split;
}

void Sleep(float seconds)
{
    SleepSplit split = SplitSleep(seconds);
    if (split.seconds > 0) sleep(split.seconds);
    usleep(split.microseconds);
}

} // namespace Zelk

#pragma once
// The game's clock: every reading of time that drives play comes from here.
// Normally it is the wall clock. With a fixed frame step (a scripted run
// under --frame-ms) it advances only by the steps given to the frames, so
// the same run reads the same times however fast the machine draws.
#include <cstdint>

namespace Zelk {

class GameClock {
public:
    // Fixes the clock at the current whole second of the wall clock; from
    // then on only Advance moves it. Fixing it again restarts it.
    static void Fix();
    // Fixes the clock at ms since the epoch, for a test that plays at a
    // chosen time; from then on only Advance moves it.
    static void FixAt(uint64_t ms);
    // Back to the wall clock.
    static void Release();
    static bool IsFixed();
    // Moves a fixed clock on by ms; a clock that follows the wall ignores it.
    static void Advance(uint32_t ms);

    // Milliseconds since the epoch as play sees them.
    static uint64_t NowMs();
    // Seconds since the epoch as play sees them (daily and energy clocks).
    static int32_t Now();
};

} // namespace Zelk

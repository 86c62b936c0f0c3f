#pragma once
// The game's clock fixed at a chosen second for one test and moved by it;
// the clock as it was (fixed at its time, or following the wall clock)
// comes back when the scope ends.
#include <cstdint>

#include "zelk/application/GameClock.h"

namespace TestSupport {

class GameClockScope {
public:
    explicit GameClockScope(int64_t seconds)
        : m_wasFixed(Zelk::GameClock::IsFixed()), m_previousMs(Zelk::GameClock::NowMs())
    {
        Set(seconds);
    }
    ~GameClockScope()
    {
        if (m_wasFixed) Zelk::GameClock::FixAt(m_previousMs);
        else Zelk::GameClock::Release();
    }
    GameClockScope(const GameClockScope&) = delete;
    GameClockScope& operator=(const GameClockScope&) = delete;

    // Seconds since the epoch, as the game reads them.
    int64_t Now() const { return Zelk::GameClock::Now(); }
    // Puts the clock at that second, earlier or later.
    void Set(int64_t seconds) { Zelk::GameClock::FixAt(static_cast<uint64_t>(seconds) * 1000u); }
    void Advance(int64_t seconds) { Set(Now() + seconds); }

private:
    bool m_wasFixed;
    uint64_t m_previousMs;
};

} // namespace TestSupport

#include "zelk/application/GameClock.h"

#include <atomic>

#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Zelk {

namespace {
// Read from the loader thread too, so every field is atomic.
std::atomic<bool> s_fixed{false};
std::atomic<uint64_t> s_startMs{0};
std::atomic<uint64_t> s_elapsedMs{0};
} // namespace

void GameClock::Fix()
{
    // A whole second, so that seconds read from the clock turn over at the
    // same steps in every run.
    FixAt(static_cast<uint64_t>(GetTimeMs() / 1000u) * 1000u);
}

void GameClock::FixAt(uint64_t ms)
{
    s_startMs = ms;
    s_elapsedMs = 0;
    s_fixed = true;
}

void GameClock::Release() { s_fixed = false; }

bool GameClock::IsFixed() { return s_fixed.load(); }

void GameClock::Advance(uint32_t ms)
{
    if (s_fixed.load()) s_elapsedMs += ms;
}

uint64_t GameClock::NowMs() { return s_fixed.load() ? s_startMs.load() + s_elapsedMs.load() : GetTimeMs(); }

int32_t GameClock::Now() { return static_cast<int32_t>(NowMs() / 1000u); }

} // namespace Zelk

/*
 * Holds a frame's end back until the previous end plus the period, on a replaceable clock that
 * defaults to std::chrono::steady_clock.
 */
#include "skirmer/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace Skirmer {

namespace {

class SteadyClock : public FrameLimiter::Clock {
public:
    uint64_t NowMs() override
    {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }

    void SleepUntilMs(uint64_t deadline) override
    {
        std::chrono::steady_clock::time_point when{std::chrono::milliseconds(deadline)};
        std::this_thread::sleep_until(when);
    }
};

} // namespace

FrameLimiter::Clock& FrameLimiter::SystemClock()
{
    static SteadyClock clock;
    return clock;
}

void FrameLimiter::EndFrame(bool hold)
{
    if (hold && m_hasLastEnd) {
        uint64_t deadline = m_lastEnd + m_periodMs;
        // With a last end of 1000 and a period of 25, a frame ending at 1010 sleeps until 1025;
        // one ending at 1030 is not held.
        if (m_clock->NowMs() < deadline) m_clock->SleepUntilMs(deadline);
    }
    // Read again after the sleep, so a late wake moves the next deadline too.
    m_lastEnd = m_clock->NowMs();
    m_hasLastEnd = true;
}

int64_t FrameLimiter::SinceLastEnd()
{
    if (!m_hasLastEnd) return -1;
    return static_cast<int64_t>(m_clock->NowMs() - m_lastEnd);
}

} // namespace Skirmer

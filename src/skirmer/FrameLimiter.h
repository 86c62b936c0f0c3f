#pragma once
// Keeps frames at least a period apart, counted from the end of one frame's
// drawing to the end of the next one's, so the time spent outside the
// frame (swapping buffers, handling events) counts too. It sleeps once, to
// an absolute deadline, so short sleeps cannot add up to drift. The first
// frame is not held back.
#include <cstdint>

namespace Skirmer {

class FrameLimiter {
public:
    // The clock the limiter reads and sleeps on; tests pass a fake one.
    class Clock {
    public:
        virtual ~Clock() {}
        virtual uint64_t NowMs() = 0;
        // Returns once NowMs() has reached deadline (at once when it has).
        virtual void SleepUntilMs(uint64_t deadline) = 0;
    };
    // A monotonic clock that sleeps with the system's absolute sleep.
    static Clock& SystemClock();

    static const uint32_t DEFAULT_PERIOD_MS = 25; // 40 frames a second

    explicit FrameLimiter(Clock& clock = SystemClock(), uint32_t periodMs = DEFAULT_PERIOD_MS)
        : m_clock(&clock), m_periodMs(periodMs)
    {
    }

    // At the end of a frame's drawing: waits until the period since the
    // previous frame's end has passed (unless hold is false), then records
    // this frame's end.
    void EndFrame(bool hold = true);

    // Milliseconds between the previous frame's end and now; -1 before the
    // first frame has ended.
    int64_t SinceLastEnd();

    void SetPeriod(uint32_t periodMs) { m_periodMs = periodMs; }

private:
    Clock* m_clock;
    uint32_t m_periodMs;
    bool m_hasLastEnd = false;
    uint64_t m_lastEnd = 0;
};

} // namespace Skirmer

#pragma once
// Paces writes to the wall clock as a sound card would: each write returns
// when the frames written so far would have been played.
#include <chrono>
#include <cstdint>
#include <thread>

namespace Platform {

class PcmPacer {
public:
    explicit PcmPacer(uint32_t rate) : m_rate(rate ? rate : 1), m_frames(0), m_start(Clock::now()) {}

    void Wait(uint32_t frames)
    {
        Clock::time_point now = Clock::now();
        // A writer that fell behind (an underrun) restarts the clock instead
        // of bursting to catch up.
        if (now > Due() + std::chrono::milliseconds(200)) {
            m_start = now;
            m_frames = 0;
        }
        m_frames += frames;
        std::this_thread::sleep_until(Due());
    }

private:
    typedef std::chrono::steady_clock Clock;
    Clock::time_point Due() const
    {
        return m_start + std::chrono::microseconds(m_frames * 1000000ull / m_rate);
    }

    uint32_t m_rate;
    uint64_t m_frames;
    Clock::time_point m_start;
};

} // namespace Platform

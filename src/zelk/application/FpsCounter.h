#pragma once
// Frame rate averaged over a quarter of a second: frames counted in an
// interval divided by its length, refreshed when the interval ends.
#include <cstdint>

#include "zelk/base/RefCounter.h"

namespace Zelk {

class FpsCounter : public RefCounter {
public:
    FpsCounter() {}

    // Once per frame with the frame's seconds.
    void Update(float seconds);
    float GetRate() const { return m_rate; }

    float m_time = 0.0f;      // seconds in the current interval
    int32_t m_frames = 0;     // frames in the current interval
    float m_rate = 0.0f;      // frames per second, 0 until the first interval ends
    float m_interval = 0.25f;
};

} // namespace Zelk

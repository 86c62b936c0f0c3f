/*
 * Frames and their seconds add up until the sum passes the interval: sixteen frames of 16 ms reach
 * 0.256 s and give 62.5.
 */
#include "zelk/application/FpsCounter.h"

namespace Zelk {

void FpsCounter::Update(float seconds)
{
    m_time += seconds;
    m_frames += 1;
    if (m_time > m_interval) {
        m_rate = static_cast<float>(m_frames) / m_time;
        m_frames = 0;
        m_time = 0.0f;
    }
}

} // namespace Zelk

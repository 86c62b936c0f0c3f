#include "zelk/application/DebugPlot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "zelk/application/DebugOverlay.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

const float RANGE_FACTOR = 0.5f;
// The mean may wander this share of the shown range towards either end
// before the range is rescanned from the kept samples.
const float RESCAN_MARGIN = 0.3f;

// Truncating conversion that keeps wild values (and NaN) inside int.
int ToInt(float value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return 2147483520;
    if (value <= -2147483520.0f) return -2147483520;
    return static_cast<int>(value);
}

NarrowString Number(int value)
{
    NarrowString text;
    text << value;
    return text;
}

} // namespace

void SmoothedValue::Update(float seconds)
{
    time += seconds;
    if (time <= step) return;
    if (target - current == 0.0f) {
        time = 0.0f;
        return;
    }
    for (;;) {
        time -= step;
        current += (target - current) * factor;
        if (time <= step) return;
        if (target - current == 0.0f) {
            time = 0.0f;
            return;
        }
    }
}

DebugPlot::DebugPlot(ValueFunction function)
    : m_function(function), m_minimum(FLT_MAX, FLT_MAX, RANGE_FACTOR), m_maximum(-FLT_MAX, -FLT_MAX, RANGE_FACTOR)
{
}

void DebugPlot::Reset()
{
    m_samples.clear();
    ResetRange();
    m_mean = 0.0f;
}

void DebugPlot::ResetRange()
{
    m_minimum.target = m_minimum.current = FLT_MAX;
    m_maximum.target = m_maximum.current = -FLT_MAX;
}

void DebugPlot::SetSampleInterval(float seconds)
{
    m_interval = seconds;
    Reset();
}

void DebugPlot::SetHistoryLength(float seconds)
{
    m_history = seconds;
    Reset();
}

void DebugPlot::Update(float seconds)
{
    m_minimum.Update(seconds);
    m_maximum.Update(seconds);
    m_since += seconds;
    if (m_since <= m_interval) return;

    float v = m_function ? m_function() : 0.0f;
    m_samples.push_back(v);
    // Widen from the targets: the shown values may still be easing towards
    // them, and a rescanned range must not be undone by the next sample.
    float low = std::min(v, m_minimum.target);
    float high = std::max(v, m_maximum.target);
    if (m_minimum.current == FLT_MAX) m_minimum.current = low; // the first sample sets the range at once
    m_minimum.target = low;
    if (m_maximum.current == -FLT_MAX) m_maximum.current = high;
    m_maximum.target = high;
    m_since = 0.0f;

    int capacity = GetCapacity();
    int n = static_cast<int>(m_samples.size());
    if (capacity < n) {
        m_mean = (v + capacity * m_mean - m_samples[n - 1 - capacity]) / capacity;
    } else {
        m_mean = (v + (n - 1) * m_mean) / n;
    }
    if (capacity >= n) return;

    // One sample too many: keep the newest ones, and rescan the range when
    // the mean has left its middle band.
    float span = m_maximum.current - m_minimum.current;
    bool rescan = m_mean < m_minimum.current + RESCAN_MARGIN * span || m_mean > m_maximum.current - RESCAN_MARGIN * span;
    float shownMinimum = m_minimum.current;
    float shownMaximum = m_maximum.current;
    if (rescan) ResetRange();
    std::vector<float> kept(capacity > 0 ? capacity : 0);
    m_mean = 0.0f;
    for (int i = capacity - 1, from = n - 1; i >= 0; --i, --from) {
        float sample = m_samples[from];
        kept[i] = sample;
        m_mean += sample;
        if (rescan) {
            if (sample < m_minimum.target) m_minimum.target = sample;
            if (sample > m_maximum.target) m_maximum.target = sample;
        }
    }
    if (rescan) {
        // Ease from the old range to the rescanned one.
        m_minimum.current = shownMinimum;
        m_maximum.current = shownMaximum;
    }
    m_samples.swap(kept);
    if (capacity > 0) m_mean /= capacity;
}

void DebugPlot::Render(Surface& target, const Rect& rect)
{
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const Color white(255, 255, 255, 255);
    target.DrawLine(x + w - 5, y + h - 5, x + w - 5, y + 5, white);
    target.DrawLine(x + 5, y + h - 5, x + w - 5, y + h - 5, white);
    target.DrawLine(x + w - 6, y + 6, x + w - 3, y + 6, white);
    target.DrawLine(x + 10, y + h - 10, x + w - 10, y + h - 10, Color(64, 64, 255, 255));
    target.DrawLine(x + 10, y + 10, x + w - 10, y + 10, Color(255, 64, 64, 255));

    const float low = m_minimum.current;
    const float range = m_maximum.current - low;
    const float scale = range != 0.0f ? (h - 20) / range : 0.0f;
    auto row = [&](float u) { return ToInt((y + h - 10) + (low - u) * scale); };
    const float dx = (w - 20) * m_interval / m_history;
    const int n = static_cast<int>(m_samples.size());

    if (n >= 2) {
        int meanRow = row(m_mean);
        target.DrawLine(x + 10, meanRow, x + w - 10, meanRow, Color(64, 255, 64, 255));
        int previous = row(m_samples[n - 1]);
        float offset = 0.0f;
        for (int i = n - 2; i >= 0; --i) {
            int current = row(m_samples[i]);
            float next = offset + dx;
            // Segments that reach above the frame stay undrawn.
            if (current > y + 7 && previous > y + 7)
                target.DrawLine(x + w - 10 - ToInt(offset), previous, x + w - 10 - ToInt(next), current, white);
            if (next > w - 20) break;
            previous = current;
            offset = next;
        }
    }

    DebugOverlay* overlay = DebugOverlay::GetInstance();
    if (!overlay) return;
    // Before the first sample the range is empty and has no labels.
    if (m_minimum.current <= m_maximum.current) {
        overlay->DrawText(target, x + 12, y + h - 13, Number(ToInt(std::floor(m_minimum.current))).c_str());
        overlay->DrawText(target, x + 12, y + 7, Number(ToInt(std::ceil(m_maximum.current))).c_str());
    }
    int meanY = n >= 2 ? row(m_mean) - 3 : -13;
    overlay->DrawText(target, x + 12, meanY, Number(ToInt(m_mean + 0.5f)).c_str());
    overlay->DrawText(target, x + 3 + (w - 20) / 2, y + h - 8, Number(ToInt(m_history * 0.5f)).c_str());
    overlay->DrawText(target, x + w - 8, y + h - 8, "0");
}

} // namespace Zelk

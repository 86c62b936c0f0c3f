#pragma once
// A live plot of one value: sampled ten times a second, the last ten seconds
// kept, drawn as a curve with its minimum, maximum and mean. The shown range
// eases towards new extremes instead of jumping.
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Rect.h"

namespace Zelk {

class Surface;

// A value that moves towards its target by a fixed share every step of
// elapsed time, independent of the frame rate.
struct SmoothedValue {
    SmoothedValue(float target_, float current_, float factor_)
        : target(target_), current(current_), factor(factor_) {}

    void Update(float seconds);
    void Set(float value) { target = current = value; }

    float target;
    float current; // the value shown
    float factor;
    float step = 0.033f;
    float time = 0.0f; // elapsed time not yet used up by steps
};

class DebugPlot : public RefCounter {
public:
    typedef float (*ValueFunction)();

    explicit DebugPlot(ValueFunction function);
    ~DebugPlot() override {}

    // Once per frame: eases the range and takes a sample after each interval.
    void Update(float seconds);
    // Draws into rect of target; labels need the debug overlay's text.
    void Render(Surface& target, const Rect& rect);

    void SetValueFunction(ValueFunction function) { m_function = function; }
    // Empties the samples and the range and zeroes the mean.
    void Reset();
    void ResetRange();
    void SetSampleInterval(float seconds);
    void SetHistoryLength(float seconds);

    // Samples kept: history / interval, in single precision, truncated.
    int GetCapacity() const { return static_cast<int>(m_history / m_interval); }
    const std::vector<float>& GetSamples() const { return m_samples; }
    const SmoothedValue& GetMinimum() const { return m_minimum; }
    const SmoothedValue& GetMaximum() const { return m_maximum; }
    float GetMean() const { return m_mean; }

private:
    float m_since = 0.0f;
    float m_interval = 0.1f;
    float m_history = 10.0f;
    ValueFunction m_function;
    std::vector<float> m_samples;
    SmoothedValue m_minimum;
    SmoothedValue m_maximum;
    float m_mean = 0.0f;
};

} // namespace Zelk

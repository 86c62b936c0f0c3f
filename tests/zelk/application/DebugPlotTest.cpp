// Frame-rate counter, smoothed range and plot sampling, and the plot's curve
// as drawn through a recording batcher.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "DebugOverlayTestSupport.h"
#include "zelk/application/DebugPlot.h"
#include "zelk/application/FpsCounter.h"

using namespace Zelk;

namespace {

// The plot reads its value through a plain function, so tests hand over the next sample in this
// global.
float g_value = 0.0f;
float Value() { return g_value; }

// Feeds the plot one sample per call (each update is just over the interval).
void Sample(DebugPlot& plot, float value)
{
    g_value = value;
    // 0.11 s exceeds the 0.1 s sampling interval on its own, so one call takes one sample.
    plot.Update(0.11f);
}

} // namespace

TEST(FpsCounterTest, RateChangesOnlyWhenAnIntervalEnds)
{
    FpsCounter counter;
    counter.Update(0.1f);
    counter.Update(0.1f);
    EXPECT_EQ(counter.GetRate(), 0.0f) << "0.2 s is not past the quarter second";
    // The third update brings the time to 0.3 s, past 0.25 s: 3 frames / 0.3 s = 10. Frames and
    // time then restart from zero.
    counter.Update(0.1f);
    EXPECT_NEAR(counter.GetRate(), 10.0f, 1e-4f);
    EXPECT_EQ(counter.m_frames, 0);
    EXPECT_EQ(counter.m_time, 0.0f);
    counter.Update(0.05f);
    EXPECT_NEAR(counter.GetRate(), 10.0f, 1e-4f) << "constant between intervals";
}

TEST(SmoothedValueTest, HalvesTheDistanceEveryStepAndKeepsTheRest)
{
    // The value starts at 0 and heads for 10. 0.1 s holds three steps of 33 ms, which leave 5, 2.5
    // and then 1.25 of the distance, hence 8.75; the unused 0.001 s is carried over.
    SmoothedValue v(10.0f, 0.0f, 0.5f);
    v.Update(0.1f);
    EXPECT_FLOAT_EQ(v.current, 8.75f);
    EXPECT_NEAR(v.time, 0.001f, 1e-5f);

    SmoothedValue short_(10.0f, 0.0f, 0.5f);
    short_.Update(0.02f);
    EXPECT_EQ(short_.current, 0.0f) << "no step before 33 ms";

    SmoothedValue settled(3.0f, 3.0f, 0.5f);
    settled.Update(0.5f);
    EXPECT_EQ(settled.time, 0.0f) << "no distance, no carried time";
}

TEST(DebugPlotTest, FirstSampleSetsTheRangeAndTheWindowSlides)
{
    DebugPlot plot(Value);
    g_value = 5.0f;
    plot.Update(0.1f);
    EXPECT_TRUE(plot.GetSamples().empty()) << "the first sample comes after more than 0.1 s";
    // The total is now 0.11 s. The range jumps to the first sample instead of easing towards it.
    plot.Update(0.01f);
    ASSERT_EQ(plot.GetSamples().size(), 1u);
    EXPECT_EQ(plot.GetMinimum().current, 5.0f);
    EXPECT_EQ(plot.GetMaximum().current, 5.0f);
    EXPECT_EQ(plot.GetMean(), 5.0f);

    DebugPlot sliding(Value);
    ASSERT_EQ(sliding.GetCapacity(), 100);
    std::vector<float> values;
    // One sample more than the capacity, so values[0] drops out and the mean covers values[1] to
    // values[100].
    for (int i = 0; i < 101; ++i) {
        values.push_back(static_cast<float>(i % 7));
        Sample(sliding, values.back());
    }
    ASSERT_EQ(sliding.GetSamples().size(), 100u);
    EXPECT_EQ(sliding.GetSamples().front(), values[1]);
    float mean = std::accumulate(values.begin() + 1, values.end(), 0.0f) / 100.0f;
    EXPECT_NEAR(sliding.GetMean(), mean, 1e-4f);
}

// Widening from the shown values instead of the targets would stop the
// easing at the next sample and undo every rescan at once.
TEST(DebugPlotTest, SpikeWidensAtOnceAndShrinksBackAfterLeavingTheWindow)
{
    DebugPlot plot(Value);
    for (int i = 0; i < 10; ++i) Sample(plot, 10.0f + (i % 2));
    Sample(plot, 100.0f);
    EXPECT_EQ(plot.GetMaximum().target, 100.0f) << "the target widens at once";
    EXPECT_LT(plot.GetMaximum().current, 100.0f) << "the shown maximum eases";
    for (int i = 0; i < 5; ++i) Sample(plot, 10.0f);
    EXPECT_NEAR(plot.GetMaximum().current, 100.0f, 0.01f) << "reaches the spike within half a second";

    // The range shrinks only once the spike has left the 100-sample window.
    int after = 0;
    // The limit of 200 ends the loop even if the target never shrinks.
    while (plot.GetMaximum().target == 100.0f && after < 200) {
        // Alternating 10 and 11 keeps both in the window, so the rescan finds exactly that range
        // once the spike is gone.
        Sample(plot, 10.0f + (after % 2));
        ++after;
    }
    // The spike is pushed out by the 100th sample after it: 5 were taken above and 95 in the loop.
    EXPECT_EQ(5 + after, 100);
    EXPECT_EQ(plot.GetMaximum().target, 11.0f);
    EXPECT_EQ(plot.GetMinimum().target, 10.0f);
    EXPECT_GT(plot.GetMaximum().current, 99.0f) << "the shown range eases from the old one";
    Sample(plot, 10.0f);
    EXPECT_LT(plot.GetMaximum().current, 99.0f);
    EXPECT_GT(plot.GetMaximum().current, 11.5f);
    for (int i = 0; i < 10; ++i) Sample(plot, 11.0f);
    EXPECT_NEAR(plot.GetMaximum().current, 11.0f, 0.01f);
}

TEST(DebugPlotTest, ResetEmptiesSamplesAndRange)
{
    DebugPlot plot(Value);
    for (int i = 0; i < 3; ++i) Sample(plot, 4.0f);
    // Changing the history length discards the samples. 2 s at one sample per 0.1 s gives a
    // capacity of 20.
    plot.SetHistoryLength(2.0f);
    EXPECT_TRUE(plot.GetSamples().empty());
    EXPECT_EQ(plot.GetMean(), 0.0f);
    // An empty range is recognisable by its minimum lying above its maximum.
    EXPECT_GT(plot.GetMinimum().current, plot.GetMaximum().current);
    EXPECT_EQ(plot.GetCapacity(), 20);
}

class DebugPlotRenderTest : public OverlayRecordingTest {};

TEST_F(DebugPlotRenderTest, CurveSpansTheWidthSampleBySample)
{
    DebugPlot plot(Value);
    // More samples than the window holds, so the curve has its full length. The alternating values
    // make each segment run between rows 80 and 20, so none can be mistaken for the horizontal
    // frame lines filtered out below.
    for (int i = 0; i < 130; ++i) Sample(plot, (i % 2) ? 10.0f : 0.0f);
    ASSERT_EQ(plot.GetSamples().size(), 100u);
    Rect rect{ 10, 10, 492, 80 };
    plot.Render(*m_target, rect);

    // The curve runs between the minimum row (80) and the maximum row (20).
    // White lines other than the frame (axes at x 497 and y 85, tick at y 16).
    std::vector<Segment> curve;
    for (const Segment& s : Lines(Color(255, 255, 255, 255))) {
        bool frame = (s.x0 == 497 && s.x1 == 497) || (s.y0 == 85 && s.y1 == 85) || (s.y0 == 16 && s.y1 == 16);
        if (!frame) curve.push_back(s);
    }
    // 100 samples are joined by 99 segments.
    ASSERT_EQ(curve.size(), 99u);
    float left = 1e9f, right = -1e9f;
    for (const Segment& s : curve) {
        left = std::min({ left, s.x0, s.x1 });
        right = std::max({ right, s.x0, s.x1 });
    }
    EXPECT_EQ(right, 492.0f);
    // 99 steps of 4.72 pixels make 467.28, which lands on pixel 467 left of the newest sample.
    EXPECT_EQ(left, 492.0f - 467.0f) << "4.72 pixels a sample";
    // The time label reads 5 in the middle of the axis; the right end reads 0.
    EXPECT_EQ(TextAt(10 + 3 + 236, 82), "5");
    EXPECT_EQ(TextAt(10 + 492 - 8, 82), "0");
    // Labels start 3 pixels above their line: 80 - 3 = 77 here and 20 - 3 = 17 for the maximum.
    EXPECT_EQ(TextAt(22, 77), "0") << "minimum label";
    EXPECT_EQ(TextAt(22, 17), "10") << "maximum label";
}

TEST_F(DebugPlotRenderTest, OneSampleDrawsNoCurveAndNoMeanLine)
{
    DebugPlot plot(Value);
    Sample(plot, 5.0f);
    plot.Render(*m_target, Rect{ 0, 0, 200, 80 });
    EXPECT_TRUE(Lines(Color(64, 255, 64, 255)).empty());
    EXPECT_EQ(Lines(Color(255, 255, 255, 255)).size(), 3u) << "only the frame";
    EXPECT_EQ(TextAt(12, 67), "5");
    EXPECT_EQ(TextAt(12, 7), "5");

    // A second equal sample is enough for the mean line while the range stays zero, the case where
    // scaling by the range would divide by zero.
    Sample(plot, 5.0f);
    m_batcher->ClearRecord();
    plot.Render(*m_target, Rect{ 0, 0, 200, 80 });
    ASSERT_EQ(Lines(Color(64, 255, 64, 255)).size(), 1u);
    EXPECT_EQ(Lines(Color(64, 255, 64, 255))[0].y0, 70.0f) << "zero range: the minimum line";
}

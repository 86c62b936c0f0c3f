/*
 * Runs the two mixer effects directly on sample buffers, without a channel. EffectVolumeShift
 * lowers the volume by shifting samples in place. EffectScale changes the speed: GetInputSize says
 * how many bytes are needed for a wanted output, and the Process call after it resamples them in
 * the same buffer and returns the output size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zelk/sound/mixer/EffectScale.h"
#include "zelk/sound/mixer/EffectVolumeShift.h"

using namespace Zelk;

// An arithmetic shift rounds down, so -3 becomes -2 where a division by 2 would give -1.
TEST(EffectVolumeShift, ShiftsArithmeticallyInGroupsAndSingles)
{
    // 13 samples: one group of 8 and 5 single ones; negative samples stay
    // negative and -1 stays -1.
    std::vector<int16_t> samples = {1000, -1000, -1, 1, 32767, -32768, 3, -3, 1000, -1000, -1, 7, -32768};
    EffectVolumeShift volume({1, 44100}, 1);
    EXPECT_EQ(volume.Process(samples.data(), 26, 26), 26u);
    EXPECT_EQ(samples, (std::vector<int16_t>{500, -500, -1, 0, 16383, -16384, 1, -2, 500, -500, -1, 3, -16384}));

    volume.m_shift = 0;
    std::vector<int16_t> before = samples;
    volume.Process(samples.data(), 26, 26);
    EXPECT_EQ(samples, before);

    // The game's quietest setting, and a shift past the sample width.
    volume.m_shift = 10;
    std::vector<int16_t> loud = {32767, -32768, 1023, 1024};
    volume.Process(loud.data(), 8, 8);
    EXPECT_EQ(loud, (std::vector<int16_t>{31, -32, 0, 1}));
    // Shifting an int by 40 is undefined in C++, so the effect has to handle such a value itself;
    // what remains is the sign, 0 or -1.
    volume.m_shift = 40;
    loud = {32767, -32768};
    volume.Process(loud.data(), 4, 4);
    EXPECT_EQ(loud, (std::vector<int16_t>{0, -1}));
}

namespace {

// Fills the buffer with its own indices, so each output value names the source sample it came
// from. The buffer takes the larger of the two sizes because Process works in place and may
// produce more than it was given.
std::vector<int16_t> Resample(EffectScale& scale, uint32_t outFrames, uint32_t channels, uint32_t expectInputFrames)
{
    uint32_t in = scale.GetInputSize(outFrames * 2 * channels);
    EXPECT_EQ(in, expectInputFrames * 2 * channels);
    std::vector<int16_t> buffer(std::max(in, outFrames * 2 * channels) / 2);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<int16_t>(i);
    uint32_t out = scale.Process(buffer.data(), in, in);
    EXPECT_EQ(out, outFrames * 2 * channels);
    buffer.resize(out / 2);
    return buffer;
}

} // namespace

TEST(EffectScale, ResamplesByTheScale)
{
    EffectScale slow({1, 44100}, 0.5f);
    EXPECT_EQ(Resample(slow, 4, 1, 2), (std::vector<int16_t>{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(slow.GetPhase(), 1.0f);

    EffectScale fast({1, 44100}, 2.0f);
    EXPECT_EQ(Resample(fast, 4, 1, 8), (std::vector<int16_t>{0, 1, 3, 5}));

    // Stereo moves whole frames.
    EffectScale stereo({2, 44100}, 2.0f);
    // Frames 0, 1 and 3 are picked, each as a left and right pair: 0 1, 2 3 and 6 7.
    EXPECT_EQ(Resample(stereo, 3, 2, 6), (std::vector<int16_t>{0, 1, 2, 3, 6, 7}));

    // 0.75: the phase carries the fraction into the next buffer.
    EffectScale carry({1, 44100}, 0.75f);
    EXPECT_EQ(Resample(carry, 4, 1, 3), (std::vector<int16_t>{0, 0, 1, 2}));
    // Four steps of 0.75 make exactly three frames, so no fraction is left over.
    EXPECT_FLOAT_EQ(carry.GetPhase(), 1.0f);
}

TEST(EffectScale, ScaleOneLeavesBufferAndPhase)
{
    EffectScale same({1, 44100}, 1.0f);
    std::vector<int16_t> buffer = {5, 6, 7, 8};
    EXPECT_EQ(same.GetInputSize(8), 8u);
    EXPECT_EQ(same.Process(buffer.data(), 8, 8), 8u);
    EXPECT_EQ(buffer, (std::vector<int16_t>{5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(same.GetPhase(), 1.0f);
}

TEST(EffectScale, InputSizeNeverNegative)
{
    // A tiny scale rounds to no input at all; the held frame fills the output.
    EXPECT_EQ(EffectScale::InputBytesFor(8, 1, 0.0001f, 0.0f), 0u);
    EffectScale tiny({1, 44100}, 0.0001f);
    std::vector<int16_t> buffer = {9, 9, 9, 9};
    uint32_t in = tiny.GetInputSize(8);
    // A fresh effect holds no frame yet and asks for one; after that, 0.0001 per step is too
    // little to need another.
    EXPECT_EQ(in, 2u);
    EXPECT_EQ(tiny.Process(buffer.data(), in, in), 8u);
    EXPECT_EQ(buffer, (std::vector<int16_t>{9, 9, 9, 9}));
    EXPECT_EQ(tiny.GetInputSize(8), 0u);
    // With no input, Process can know the 8 bytes only from the preceding GetInputSize, so the two
    // must be called in pairs.
    EXPECT_EQ(tiny.Process(buffer.data(), 0, 0), 8u);
    EXPECT_EQ(buffer, (std::vector<int16_t>{9, 9, 9, 9}));
}

/*
 * Checks the mixer channel from the source up to the mixed output. Read pulls source samples
 * through a converter chosen by the two formats, and Mix adds the result to a buffer after running
 * the effects. The tests use tiny sources with hand-computed results, so a wrong rounding, rewind
 * or effect order shows up as a wrong sample. The last test covers AudioPosition, which lets
 * several playbacks read one source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PcmTestSource.h"
#include "zelk/sound/AudioPosition.h"
#include "zelk/sound/mixer/AudioChannel.h"
#include "zelk/sound/mixer/AudioConvert.h"

using namespace Zelk;
using SoundTest::MakeSource;

namespace {

const AudioFormat MONO_11{1, 11025}, MONO_22{1, 22050}, MONO_44{1, 44100};
const AudioFormat STEREO_11{2, 11025}, STEREO_22{2, 22050}, STEREO_44{2, 44100};

// Reads once and returns only the samples delivered. The buffer size comes from ReadBufferBytes
// instead of the request, because a down-conversion consumes more than it returns: the mono
// quarter row needs 16 source bytes for 4 bytes of output.
std::vector<int16_t> ReadChannel(AudioChannel& channel, uint32_t bytes)
{
    std::vector<uint8_t> buffer(AudioChannel::ReadBufferBytes(bytes));
    uint32_t n = channel.Read(buffer.data(), bytes);
    const int16_t* samples = reinterpret_cast<const int16_t*>(buffer.data());
    return std::vector<int16_t>(samples, samples + n / 2);
}

// requestBytes counts output bytes. shift is the power of two between source bytes and output
// bytes: stereo to mono at a quarter of the rate turns 32 bytes into 4, a factor of 1/8, hence -3.
struct ConversionCase {
    const char* name;
    AudioFormat mixer;
    AudioFormat source;
    std::vector<int16_t> input;
    uint32_t requestBytes;
    int32_t shift;
    std::vector<int16_t> expected;
};

} // namespace

// Every converter, with averages that truncate toward zero (-3 / 4 is 0).
TEST(AudioChannel, ConversionTableRows)
{
    // Down-mixing averages all samples that fall into one output sample: 1 to 8 sum to 36, and 36
    // / 8 gives 4. In the same way -5 / 2 gives -2, where an arithmetic shift would give -3.
    const ConversionCase cases[] = {
        {"mono quarter", MONO_11, MONO_44, {1, 2, 3, 4, -3, 0, 0, 0}, 4, -2, {2, 0}},
        {"mono halve", MONO_22, MONO_44, {1, 2, -5, 0, 7, 8}, 6, -1, {1, -2, 7}},
        {"mono same", MONO_44, MONO_44, {5, -6, 7}, 6, 0, {5, -6, 7}},
        {"mono double", MONO_44, MONO_22, {1, 2}, 8, 1, {1, 1, 2, 2}},
        {"stereo to mono quarter", MONO_11, STEREO_44, {1, 2, 3, 4, 5, 6, 7, 8, -1, -1, -1, -1, -1, -1, -1, 0}, 4, -3, {4, 0}},
        {"stereo to mono halve", MONO_22, STEREO_44, {1, 2, 3, 4, -1, -1, -1, 0}, 4, -2, {2, 0}},
        {"stereo to mono", MONO_44, STEREO_44, {1, 2, -3, 0}, 4, -1, {1, -1}},
        {"mono to stereo halve", STEREO_22, MONO_44, {1, 2, -5, 0}, 8, 0, {1, 1, -2, -2}},
        {"mono to stereo", STEREO_44, MONO_44, {1, -2}, 8, 1, {1, 1, -2, -2}},
        {"mono to stereo double", STEREO_44, MONO_22, {1, 2}, 16, 2, {1, 1, 1, 1, 2, 2, 2, 2}},
        {"mono to stereo quadruple", STEREO_44, MONO_11, {1, 2}, 32, 3,
         {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
        // Stereo at a different rate keeps left and right apart.
        {"stereo halve", STEREO_22, STEREO_44, {1, 10, 3, 20}, 4, -1, {2, 15}},
        {"stereo quarter", STEREO_11, STEREO_44, {1, 10, 2, 20, 3, 30, 6, 40}, 4, -2, {3, 25}},
        {"stereo double", STEREO_44, STEREO_22, {1, 10, 2, 20}, 16, 1, {1, 10, 1, 10, 2, 20, 2, 20}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioChannel channel(c.mixer, MakeSource(c.source.channels, c.source.rate, c.input));
        ASSERT_TRUE(AudioChannel::IsConvertible(c.mixer, channel.GetSource().Get()));
        EXPECT_EQ(channel.GetShift(), c.shift);
        EXPECT_EQ(ReadChannel(channel, c.requestBytes), c.expected);
    }
}

// Constructing a channel on an unsupported pair must still work; it just delivers no samples.
// Callers can ask IsConvertible first, which also answers false for a null source.
TEST(AudioChannel, PairingsWithoutConverterAreRefused)
{
    const struct {
        AudioFormat mixer;
        AudioFormat source;
    } cases[] = {
        {MONO_44, MONO_11},      // same channels, quadruple
        {MONO_44, STEREO_22},    // down-mix, double
        {MONO_44, STEREO_11},    // down-mix, quadruple
        {STEREO_11, MONO_44},    // up-mix, quarter
        {MONO_44, {1, 48000}},   // unsupported rate
        {MONO_44, {3, 44100}},   // unsupported channel count
        {MONO_44, {0, 44100}},
    };
    for (const auto& c : cases) {
        SmartPtr<AudioSource> source = MakeSource(c.source.channels, c.source.rate, {1, 2, 3, 4});
        EXPECT_FALSE(AudioChannel::IsConvertible(c.mixer, source.Get())) << c.source.channels << " " << c.source.rate;
        AudioChannel channel(c.mixer, source);
        EXPECT_EQ(ReadChannel(channel, 8).size(), 0u);
    }
    EXPECT_FALSE(AudioChannel::IsConvertible(MONO_44, nullptr));
}

TEST(AudioChannel, RateAndChannelModes)
{
    // The mode is the power of two of first rate over second rate, plus 2: 11025 / 44100 is 1/4,
    // so -2 + 2 gives 0. Swapping the arguments mirrors the result around 2.
    EXPECT_EQ(AudioRateMode(11025, 44100), 0u);
    EXPECT_EQ(AudioRateMode(22050, 44100), 1u);
    EXPECT_EQ(AudioRateMode(44100, 44100), 2u);
    EXPECT_EQ(AudioRateMode(44100, 22050), 3u);
    EXPECT_EQ(AudioRateMode(44100, 11025), 4u);
    EXPECT_EQ(AudioChannelMode(1, 1), 0u);
    EXPECT_EQ(AudioChannelMode(1, 2), 1u);
    EXPECT_EQ(AudioChannelMode(2, 1), 2u);
}

// An odd sample count from a doubled source: exactly that many come out, and
// the next read starts with the last source sample again, doubled.
TEST(AudioChannel, DoubledSourceHoldsLastSampleAcrossReads)
{
    // Six bytes are three output samples, which need one and a half source samples. The read
    // consumes 1 and 2 but can deliver only one copy of the 2, so the source has to stand at 2
    // again for the next read.
    AudioChannel mono(MONO_44, MakeSource(1, 22050, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ReadChannel(mono, 6), (std::vector<int16_t>{1, 1, 2}));
    EXPECT_EQ(ReadChannel(mono, 6), (std::vector<int16_t>{2, 2, 3}));
    EXPECT_EQ(ReadChannel(mono, 4), (std::vector<int16_t>{3, 3}));

    // Here one source sample becomes four output samples, so 12 bytes end halfway through the 2,
    // and the next read delivers it in full.
    AudioChannel stereo(STEREO_44, MakeSource(1, 22050, {1, 2, 3, 4}));
    EXPECT_EQ(ReadChannel(stereo, 12), (std::vector<int16_t>{1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(ReadChannel(stereo, 8), (std::vector<int16_t>{2, 2, 2, 2}));
}

TEST(AudioChannel, LoopingAndEndOfSource)
{
    std::vector<int16_t> ramp = SoundTest::Ramp(500); // 1000 bytes
    AudioChannel once(MONO_44, MakeSource(1, 44100, ramp));
    // A request larger than the source is cut short at its end, and a further read gives nothing.
    EXPECT_EQ(ReadChannel(once, 4096).size(), 500u);
    EXPECT_EQ(ReadChannel(once, 4096).size(), 0u);

    AudioChannel looping(MONO_44, MakeSource(1, 44100, ramp));
    looping.m_loop = true;
    std::vector<int16_t> out = ReadChannel(looping, 4096);
    ASSERT_EQ(out.size(), 2048u);
    // 2048 samples are four whole rounds of 500 plus 48, so a single read has to rewind several
    // times.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i % 500]) << i;

    // Looping through a converter rewinds the same way.
    AudioChannel doubled(MONO_44, MakeSource(1, 22050, {7, 8, 9}));
    doubled.m_loop = true;
    // Eight output samples need four source samples from a source of three, so the rewind falls
    // inside the request.
    EXPECT_EQ(ReadChannel(doubled, 16), (std::vector<int16_t>{7, 7, 8, 8, 9, 9, 7, 7}));

    // Rewinding an empty source never yields data, so a looping read has to give up instead of
    // trying again.
    AudioChannel empty(MONO_44, MakeSource(1, 44100, {}));
    empty.m_loop = true;
    EXPECT_EQ(ReadChannel(empty, 4096).size(), 0u);
}

TEST(AudioChannel, SaturatingAdd)
{
    // 19 samples: two groups of 8 and three single ones.
    std::vector<int16_t> mix(19), add(19);
    // Alternating signs make both limits occur within each group: 30000 + 10000 is clipped to
    // 32767 and its negative to -32768.
    for (size_t i = 0; i < mix.size(); ++i) {
        bool up = i % 2 == 0;
        mix[i] = up ? 30000 : -30000;
        add[i] = up ? 10000 : -10000;
    }
    // The last single sample stays in range, which shows that an ordinary sum is not clipped.
    mix[18] = 100;
    add[18] = -50;
    // The first argument is added into the second, and the count is in samples, not bytes.
    MixSaturating(add.data(), mix.data(), 19);
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(mix[i], i % 2 == 0 ? 32767 : -32768) << i;
    EXPECT_EQ(mix[18], 50);
}


TEST(AudioChannel, MixRunsEffectsAndHonoursPause)
{
    // The argument is the number of runs after which the effect reports that it is finished. The
    // test keeps its own reference, so m_calls can still be read once the channel has dropped the
    // effect.
    SmartPtr<SoundTest::DoublingEffect> effect(new SoundTest::DoublingEffect(2));
    // Each source sample is 3, so a mix adds 6 while the doubling effect is active and 3
    // afterwards: 1, 7, 13, 16.
    AudioChannel channel(MONO_44, MakeSource(1, 44100, std::vector<int16_t>(100, 3)));
    channel.AddEffect(effect);
    std::vector<int16_t> mix(4, 1);

    // Paused: the requested bytes, the mix untouched, the source not read.
    EXPECT_EQ(channel.Mix(mix.data(), 8), 8u);
    EXPECT_EQ(mix, (std::vector<int16_t>{1, 1, 1, 1}));
    EXPECT_EQ(channel.GetSource()->Position(), 0u);

    channel.m_paused = false;
    EXPECT_EQ(channel.Mix(mix.data(), 8), 8u);
    EXPECT_EQ(mix, (std::vector<int16_t>{7, 7, 7, 7}));
    // The effect finishes on its second run: applied, then dropped.
    channel.Mix(mix.data(), 8);
    EXPECT_EQ(mix, (std::vector<int16_t>{13, 13, 13, 13}));
    channel.Mix(mix.data(), 8);
    EXPECT_EQ(mix, (std::vector<int16_t>{16, 16, 16, 16}));
    EXPECT_EQ(effect->m_calls, 2);
    // False because the channel removed the finished effect by itself.
    EXPECT_FALSE(channel.RemoveEffect(effect.Get()));
}

TEST(AudioPosition, SharedSourceKeepsOnePositionPerPlayback)
{
    SmartPtr<AudioSource> shared = MakeSource(1, 22050, {1, 2, 3, 4, 5, 6});
    AudioPosition a(shared), b(shared);
    EXPECT_EQ(a.GetFormat(), shared->GetFormat());
    int16_t out[3] = {};
    ASSERT_EQ(a.Read(out, 4), 4u);
    EXPECT_EQ(out[1], 2);
    ASSERT_EQ(b.Read(out, 2), 2u);
    EXPECT_EQ(out[0], 1);
    // The read by b in between moved the shared source, yet a continues at its own byte 4 and ends
    // at 10.
    ASSERT_EQ(a.Read(out, 6), 6u);
    EXPECT_EQ((std::vector<int16_t>(out, out + 3)), (std::vector<int16_t>{3, 4, 5}));
    EXPECT_EQ(a.Position(), 10u);
    EXPECT_EQ(b.Position(), 2u);
    EXPECT_EQ(a.Length(), 12u);
    a.Rewind();
    EXPECT_EQ(a.Position(), 0u);
}

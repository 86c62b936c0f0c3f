/*
 * Drives a mixer by hand and compares the 16-bit samples it hands back with exact expected values.
 * A test adds in-memory sources, changes channels through locked weak handles, then pulls bytes.
 * The mixer refills its own buffer once a pull has used it up, so a change is heard from the next
 * refill and not in samples already mixed. Strong references taken by a test have to be dropped
 * before it checks that a channel has died. The time skew is a global, so the value a test sets
 * acts on the mixers it pulls afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountingAudioDevice.h"
#include "PcmTestSource.h"
#include "zelk/application/TimeSkew.h"
#include "zelk/sound/mixer/Mixer.h"

using namespace Zelk;
using SoundTest::MakeSource;
using SoundTest::Ramp;

namespace {

const AudioFormat MONO_44{1, 44100};
const MixerSettings GAME_SETTINGS{4096, 4};

// Mixers pulled directly, as the playback thread would, with no device
// running and the time skew restored after each test.
class MixerTest : public ::testing::Test {
protected:
    ~MixerTest() override { g_timeSkew = 1.0f; }

    std::vector<int16_t> Pull(Mixer& mixer, uint32_t bytes)
    {
        // Filled with 21845, so a sample the mixer failed to write shows up as wrong instead of
        // passing for silence.
        std::vector<int16_t> out(bytes / 2, 0x5555);
        EXPECT_EQ(mixer.Read(out.data(), bytes), bytes);
        return out;
    }

    SoundTest::CountingAudioDevice::Scope m_devices;
};


} // namespace

TEST_F(MixerTest, SilenceAndSaturationAtTheLimits)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    EXPECT_EQ(Pull(mixer, 4096), std::vector<int16_t>(2048, 0));

    // The sums are 60000, -60000, -5000 and 50; the first two do not fit 16 bits and are clamped,
    // not wrapped. The pull above used up one whole 4096-byte buffer, so both channels are in
    // place before the next refill.
    mixer.Play(MakeSource(1, 44100, {30000, -30000, 20000, 100}), false);
    mixer.Play(MakeSource(1, 44100, {30000, -30000, -25000, -50}), false);
    std::vector<int16_t> out = Pull(mixer, 8);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, -5000, 50}));
}

TEST_F(MixerTest, FiniteSourceLeavesAfterItsLastRefill)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    std::vector<int16_t> ramp = Ramp(500); // 1000 bytes
    WeakPtr<AudioChannel> handle = mixer.Play(MakeSource(1, 44100, ramp), false);
    ASSERT_FALSE(handle.IsExpired());

    std::vector<int16_t> out = Pull(mixer, 4096);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 500), ramp);
    // The source fills 1000 of the 4096 bytes; the other 3096 bytes, 1548 samples, must be zeroed.
    EXPECT_EQ(std::vector<int16_t>(out.begin() + 500, out.end()), std::vector<int16_t>(1548, 0));
    EXPECT_EQ(mixer.GetChannelCount(), 0u);
    // The dropped channel dies on the owner's side, at its next mixer call.
    mixer.StopGroup(0);
    EXPECT_TRUE(handle.IsExpired());
}

TEST_F(MixerTest, LoopingSourceRestartsWithinTheBuffer)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    std::vector<int16_t> ramp = Ramp(500);
    WeakPtr<AudioChannel> handle = mixer.AddChannel(MakeSource(1, 44100, ramp), false);
    SmartPtr<AudioChannel> channel = handle.Lock();
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->m_paused);
    channel->m_loop = true;
    channel->m_paused = false;
    channel = nullptr;

    for (int block = 0; block < 3; ++block) {
        std::vector<int16_t> out = Pull(mixer, 4096);
        // A block is 2048 samples, four ramps and 48 over, so the second block starts at ramp[48]
        // and the third at ramp[96]. A loop that restarted at each refill would fail there.
        for (uint32_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[(block * 2048 + i) % 500]) << i;
    }
    EXPECT_EQ(mixer.GetChannelCount(), 1u);

    // A looping channel over nothing is dropped by the refill that mixes it.
    Mixer empty(MONO_44, GAME_SETTINGS);
    SmartPtr<AudioChannel> silent = empty.AddChannel(MakeSource(1, 44100, {}), false).Lock();
    ASSERT_TRUE(silent);
    silent->m_loop = true;
    silent->m_paused = false;
    silent = nullptr;
    Pull(empty, 2);
    EXPECT_EQ(empty.GetChannelCount(), 0u);
}

TEST_F(MixerTest, ChannelLimitCountsPausedChannelsAndForceAddsAFifth)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    WeakPtr<AudioChannel> paused = mixer.AddChannel(MakeSource(1, 44100, std::vector<int16_t>(4096, 1)), false);
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(4096, 1)), false).IsEmpty());
    EXPECT_EQ(mixer.GetChannelCount(), 4u);

    EXPECT_TRUE(mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(4096, 1)), false).IsEmpty());
    EXPECT_EQ(mixer.GetChannelCount(), 4u);
    EXPECT_EQ(Pull(mixer, 4)[0], 3); // the three playing, not the paused one

    EXPECT_FALSE(mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(4096, 1)), true).IsEmpty());
    EXPECT_EQ(mixer.GetChannelCount(), 5u);
    {
        SmartPtr<AudioChannel> locked = paused.Lock();
        ASSERT_TRUE(locked);
        locked->m_paused = false;
    }
    // The four-byte pull left 4092 bytes, 2046 samples, of the first mix, still at 3. Index 2046
    // is thus the first sample of the second refill, where the forced and the unpaused channel
    // come in.
    EXPECT_EQ(Pull(mixer, 4096)[2046], 5); // every channel in the list is mixed

    // The temporary strong reference lives to the end of this statement, keeping the pointer valid
    // through the call, and is gone before the expiry check.
    mixer.RemoveChannel(paused.Lock().Get());
    EXPECT_TRUE(paused.IsExpired());
    // The first three sources hold 8192 bytes, exactly two refills. Being read right up to the end
    // has not dropped them yet.
    EXPECT_EQ(mixer.GetChannelCount(), 4u);
    mixer.RemoveChannel(nullptr); // not in the list: ignored
    EXPECT_EQ(mixer.GetChannelCount(), 4u);
}

TEST_F(MixerTest, UnconvertibleSourceIsRefused)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    // Forced, so the channel limit cannot be the cause. Mono at a quarter of the mix rate is
    // refused, and so is stereo at half of it, though half rate alone or stereo alone is accepted
    // in the last test.
    EXPECT_TRUE(mixer.Play(MakeSource(1, 11025, {1, 2}), true).IsEmpty());
    EXPECT_TRUE(mixer.Play(MakeSource(2, 22050, {1, 2}), true).IsEmpty());
    EXPECT_TRUE(mixer.Play(SmartPtr<AudioSource>(), true).IsEmpty());
    EXPECT_EQ(mixer.GetChannelCount(), 0u);
}

TEST_F(MixerTest, GroupsStopAndPause)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    WeakPtr<AudioChannel> music = mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(100, 10)), false);
    WeakPtr<AudioChannel> effect = mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(100, 1)), false);
    SmartPtr<AudioChannel> musicChannel = music.Lock();
    SmartPtr<AudioChannel> effectChannel = effect.Lock();
    ASSERT_TRUE(musicChannel && effectChannel);
    // Masks are bit sets: 6 holds bits 2 and 4, so the effect is paused through one and resumed
    // through the other, while the music on bit 1 plays on until its own stop.
    musicChannel->m_groupMask = 1;
    effectChannel->m_groupMask = 6;
    musicChannel = nullptr;
    effectChannel = nullptr;

    mixer.PauseGroup(2, true);
    EXPECT_EQ(Pull(mixer, 4)[0], 10);
    mixer.PauseGroup(4, false);
    mixer.StopGroup(1);
    EXPECT_TRUE(music.IsExpired());
    EXPECT_EQ(mixer.GetChannelCount(), 1u);
    mixer.StopAll();
    EXPECT_TRUE(effect.IsExpired());
    EXPECT_EQ(mixer.GetChannelCount(), 0u);
}

TEST_F(MixerTest, FinishedMixEffectIsAppliedOnceMoreThenRemoved)
{
    // An 8-byte buffer is four samples, so one pull is one refill and one call of the effect.
    Mixer mixer(MONO_44, {8, 4});
    WeakPtr<AudioChannel> channel = mixer.Play(MakeSource(1, 44100, std::vector<int16_t>(100, 3)), false);
    {
        SmartPtr<AudioChannel> locked = channel.Lock();
        ASSERT_TRUE(locked);
        locked->m_loop = true;
    }
    SmartPtr<SoundTest::DoublingEffect> doubler(new SoundTest::DoublingEffect(2));
    mixer.AddEffect(doubler);

    EXPECT_EQ(Pull(mixer, 8), std::vector<int16_t>(4, 6));
    EXPECT_EQ(Pull(mixer, 8), std::vector<int16_t>(4, 6)); // reports finished here
    EXPECT_EQ(Pull(mixer, 8), std::vector<int16_t>(4, 3));
    EXPECT_EQ(doubler->m_calls, 2);
    EXPECT_FALSE(mixer.RemoveEffect(doubler.Get()));

    SmartPtr<SoundTest::DoublingEffect> lasting(new SoundTest::DoublingEffect(1000));
    mixer.AddEffect(lasting);
    EXPECT_TRUE(mixer.RemoveEffect(lasting.Get()));
    EXPECT_EQ(Pull(mixer, 8), std::vector<int16_t>(4, 3));
}

TEST_F(MixerTest, TimeSkewResamplesTheOutput)
{
    std::vector<int16_t> ramp = Ramp(20000);
    {
        Mixer mixer(MONO_44, GAME_SETTINGS);
        mixer.Play(MakeSource(1, 44100, ramp), false);
        g_timeSkew = 0.5f; // half speed: every sample twice
        std::vector<int16_t> out = Pull(mixer, 4096);
        for (uint32_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i / 2]) << i;
    }
    {
        Mixer mixer(MONO_44, GAME_SETTINGS);
        mixer.Play(MakeSource(1, 44100, ramp), false);
        g_timeSkew = 2.0f; // double speed: frames 0, 1, 3, 5, ...
        std::vector<int16_t> out = Pull(mixer, 4096);
        EXPECT_EQ(out[0], ramp[0]);
        // The last index is 2 * 2047 - 1 = 4093, so 2048 output samples take 4094 from the source,
        // nearly two buffers; the 20000-sample ramp cannot run out.
        for (uint32_t i = 1; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[2 * i - 1]) << i;
    }
}

TEST_F(MixerTest, SkewOfOneNeverResamples)
{
    std::vector<int16_t> ramp = Ramp(5000);
    for (float skew : {1.0f, 0.0f, -2.0f}) {
        g_timeSkew = skew; // skews at or below zero play at normal speed
        Mixer mixer(MONO_44, GAME_SETTINGS);
        mixer.Play(MakeSource(1, 44100, ramp), false);
        std::vector<int16_t> out = Pull(mixer, 6000);
        EXPECT_EQ(out, std::vector<int16_t>(ramp.begin(), ramp.begin() + 3000)) << skew;
        EXPECT_FLOAT_EQ(mixer.GetTimeScalePhase(), 1.0f);
    }
}

TEST_F(MixerTest, HugeTimeSkewPlaysAtTheFastestSpeed)
{
    // A looping stereo source read for a mono mix needs three times the
    // request in scratch; a skew followed blindly would ask for gigabytes.
    auto render = [this](float skew) {
        g_timeSkew = skew;
        Mixer mixer(MONO_44, GAME_SETTINGS);
        SmartPtr<AudioChannel> channel = mixer.Play(MakeSource(2, 44100, Ramp(3000)), false).Lock();
        // ASSERT_TRUE returns without a value, which a lambda returning a vector cannot do, so the
        // null check below guards the access instead.
        EXPECT_TRUE(channel);
        if (channel) channel->m_loop = true;
        channel = nullptr;
        std::vector<int16_t> out = Pull(mixer, 8192);
        EXPECT_EQ(mixer.GetChannelCount(), 1u);
        return out;
    };
    std::vector<int16_t> fastest = render(Mixer::MAX_TIME_SKEW);
    EXPECT_EQ(render(1.0e6f), fastest);
    EXPECT_EQ(render(3.0e38f), fastest);
    // Half the limit must sound different, or the equal results above would prove nothing.
    EXPECT_NE(render(Mixer::MAX_TIME_SKEW / 2), fastest);
}

TEST_F(MixerTest, ConvertsEverySourceToTheMixFormat)
{
    Mixer mixer(MONO_44, GAME_SETTINGS);
    mixer.Play(MakeSource(1, 22050, {100, 200}), false);
    mixer.Play(MakeSource(2, 44100, {10, 30, 1, 3, 5, 5, 7, 7}), false);
    // The half-rate source has its samples doubled to 100, 100, 200, 200; the stereo pairs average
    // to 20, 2, 5, 7. Added up, they give the four expected values.
    EXPECT_EQ(Pull(mixer, 8), (std::vector<int16_t>{120, 102, 205, 207}));
}

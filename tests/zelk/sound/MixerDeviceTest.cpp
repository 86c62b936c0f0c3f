#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "CountingAudioDevice.h"
#include "PcmTestSource.h"
#include "support/TestSupport.h"
#include "zelk/sound/doruvori/DoruvoriAudioDevice.h"
#include "zelk/sound/mixer/EffectVolumeShift.h"
#include "zelk/sound/mixer/Mixer.h"

using namespace Zelk;
using SoundTest::CountingAudioDevice;
using SoundTest::MakeSource;

namespace {

const AudioFormat MONO_44{1, 44100};

// Picks the PCM backend for the devices a test creates.
class ScopedSoundSetting {
public:
    explicit ScopedSoundSetting(const std::string& value) { setenv("TARNWICK_SOUND", value.c_str(), 1); }
    ~ScopedSoundSetting() { unsetenv("TARNWICK_SOUND"); }
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The same two sounds for the threaded run and the direct reads: a finite
// one converted from 22050 Hz and a quieter looping stereo one.
void StartSounds(Mixer& mixer)
{
    std::vector<int16_t> voice(9000), hum(333 * 2);
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    for (size_t i = 0; i < hum.size(); ++i) hum[i] = static_cast<int16_t>((i % 333) * 90 - 15000);
    mixer.Play(MakeSource(1, 22050, voice), false);
    SmartPtr<AudioChannel> loop = mixer.Play(MakeSource(2, 44100, hum), false).Lock();
    loop->m_loop = true;
    loop->AddEffect(SmartPtr<AudioEffect>(new EffectVolumeShift(MONO_44, 2)));
}

} // namespace

TEST(MixerDevice, PauseFlagsCloseAndReopenTheDevice)
{
    CountingAudioDevice::Scope devices;
    const CountingAudioDevice::Counts& counts = CountingAudioDevice::s_counts;
    {
        Mixer mixer(MONO_44, {4096, 4});
        // Opened once to learn the format, closed again, nothing started.
        EXPECT_EQ(counts.created, 1);
        EXPECT_EQ(counts.destroyed, 1);
        EXPECT_EQ(counts.started, 0);
        EXPECT_EQ(mixer.GetPauseFlags(), 4u);

        mixer.SetSuspended(false);
        EXPECT_TRUE(mixer.HasDevice());
        EXPECT_EQ(counts.started, 1);
        EXPECT_EQ(counts.stream, &mixer);
        mixer.SetDeviceParameter(7, 9);
        EXPECT_EQ(counts.parameterA, 7u);
        EXPECT_EQ(counts.parameterB, 9u);
        mixer.SetSuspended(false); // no change: the running device stays
        EXPECT_EQ(counts.created, 2);

        mixer.SetPauseFlags(Mixer::PAUSE_INACTIVE, true);
        EXPECT_FALSE(mixer.HasDevice());
        EXPECT_EQ(counts.destroyed, 2);
        mixer.SetPauseFlags(Mixer::PAUSE_CONSOLE, true);
        mixer.SetPauseFlags(Mixer::PAUSE_INACTIVE, false);
        EXPECT_FALSE(mixer.HasDevice());
        EXPECT_EQ(counts.created, 2);
        mixer.SetPauseFlags(Mixer::PAUSE_CONSOLE, false);
        EXPECT_TRUE(mixer.HasDevice());
        EXPECT_EQ(counts.created, 3);
        EXPECT_EQ(counts.started, 2);
        mixer.SetDeviceParameter(1, 2);
        EXPECT_EQ(counts.parameterA, 1u);
    }
    EXPECT_EQ(counts.destroyed, 3);
}

// The playback thread writing into the WAV sink produces exactly what reading
// the mixer directly produces.
TEST(MixerDevice, ThreadedRunIntoWavSinkMatchesDirectReads)
{
    TestSupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "/run.wav";
    const uint32_t blocks = 6;
    std::vector<uint8_t> file;
    {
        ScopedSoundSetting sound("wav:" + path);
        Mixer mixer(MONO_44, {4096, 4});
        StartSounds(mixer);
        mixer.SetSuspended(false);
        ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadFileBytes(path).size() >= 44 + blocks * 4096; }));
        mixer.SetSuspended(true); // joins the thread and closes the file
        file = TestSupport::ReadFileBytes(path);
    }
    ASSERT_GE(file.size(), 44u + blocks * 4096);
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, file.data() + 40, 4);
    EXPECT_EQ(dataBytes, file.size() - 44);
    EXPECT_EQ(dataBytes % 4096, 0u);
    EXPECT_EQ(std::memcmp(file.data() + 22, "\x01\x00\x44\xac\x00\x00", 6), 0); // mono, 44100 Hz

    ScopedSoundSetting sound("null");
    Mixer direct(MONO_44, {4096, 4});
    StartSounds(direct);
    std::vector<uint8_t> expected(dataBytes);
    for (uint32_t done = 0; done < dataBytes; done += 4096) direct.Read(expected.data() + done, 4096);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 44));
}

namespace {

class CountingStream : public AudioStream {
public:
    explicit CountingStream(uint32_t give) : m_give(give) {}
    uint32_t Read(void* buffer, uint32_t bytes) override
    {
        ++m_reads;
        uint32_t n = std::min(bytes, m_give);
        std::memset(buffer, 0, n);
        return n;
    }
    std::atomic<int> m_reads{0};
    uint32_t m_give;
};

} // namespace

// A PCM that cannot be opened, or a stream with nothing to give, leaves a
// thread that keeps time by the block (4096 bytes: 46 ms) instead of spinning.
TEST(MixerDevice, UnopenedDevicePacesItself)
{
    TestSupport::ScopedTempDir dir;
    ScopedSoundSetting sound("wav:" + dir.Path() + "/missing/folder/out.wav");
    for (uint32_t give : {4096u, 0u}) {
        SmartPtr<CountingStream> stream(new CountingStream(give));
        {
            SmartPtr<DoruvoriAudioDevice> device(new DoruvoriAudioDevice(MONO_44, {4096, 4}));
            EXPECT_FALSE(device->IsOpen());
            device->Start(stream.Get());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        EXPECT_GE(stream->m_reads.load(), 1);
        EXPECT_LE(stream->m_reads.load(), 20) << give;
    }
}

// Play, stop, pause and effect changes from this thread while the playback
// thread mixes; run under ThreadSanitizer to check the locking.
TEST(MixerDevice, PlayAndStopWhileTheAudioThreadMixes)
{
    ScopedSoundSetting sound("null");
    Mixer mixer(MONO_44, {256, 4}); // small blocks: the thread mixes every 3 ms
    mixer.SetSuspended(false);
    SmartPtr<EffectVolumeShift> volume(new EffectVolumeShift(MONO_44, 1));
    std::vector<WeakPtr<AudioChannel>> handles;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        // Short sounds end on the audio thread while we hold their handles.
        uint32_t rate = round % 3 == 0 ? 22050 : 44100;
        WeakPtr<AudioChannel> handle =
            mixer.Play(MakeSource(1 + round % 2, rate, SoundTest::Ramp(60 + round % 200)), round % 5 == 0);
        if (SmartPtr<AudioChannel> channel = handle.Lock()) {
            channel->m_loop = round % 4 == 0;
            channel->m_groupMask = 1u << (round % 3);
            channel->AddEffect(volume);
        }
        handles.push_back(handle);
        volume->m_shift = round % 4;
        if (round % 7 == 0) mixer.StopGroup(1);
        if (round % 11 == 0) mixer.PauseGroup(2, round % 2 == 0);
        if (round % 13 == 0) mixer.AddEffect(volume);
        if (round % 17 == 0) mixer.RemoveEffect(volume.Get());
        if (round % 5 == 0 && !handles.empty()) {
            SmartPtr<AudioChannel> first = handles.front().Lock();
            if (first) first->RemoveEffect(volume.Get());
            mixer.RemoveChannel(first.Get());
            handles.erase(handles.begin());
        }
        if (round % 97 == 0) {
            mixer.SetPauseFlags(Mixer::PAUSE_INACTIVE, true);
            mixer.SetPauseFlags(Mixer::PAUSE_INACTIVE, false);
        }
        // Hold and drop handles while sounds end on the audio thread.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            for (const WeakPtr<AudioChannel>& h : handles) {
                if (SmartPtr<AudioChannel> channel = h.Lock()) channel->m_paused = false;
            }
        }
        if (handles.size() > 50) handles.erase(handles.begin(), handles.begin() + 25);
    }
    EXPECT_GT(mixer.GetLastReadTime(), 0u);
    mixer.StopAll();
    for (const WeakPtr<AudioChannel>& handle : handles) EXPECT_TRUE(handle.IsExpired());
}

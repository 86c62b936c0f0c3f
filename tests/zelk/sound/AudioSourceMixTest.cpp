// Loaded sounds played the way the game plays them: each through its own
// position over a shared source, in the game's mono 44100 Hz mixer.
#include <gtest/gtest.h>

#include "AudioGen.h"
#include "CountingAudioDevice.h"
#include "SoundFileMount.h"
#include "zelk/sound/AudioPosition.h"
#include "zelk/sound/mixer/Mixer.h"
#include "zelk/sound/xm/AudioXM.h"

using namespace Zelk;

namespace {

std::vector<int16_t> Pull(Mixer& mixer, uint32_t samples)
{
    std::vector<int16_t> out(samples);
    EXPECT_EQ(mixer.Read(out.data(), samples * 2), samples * 2);
    return out;
}

TEST(AudioSourceMix, GameMixerPlaysLoadedSounds)
{
    SoundTest::CountingAudioDevice::Scope devices;
    SoundTest::MountedFiles files;
    AudioGen::WaveSpec stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.samples = AudioGen::Sine(512, 2, 0.01, 8000);
    files.Add("sfx/hit.wav", AudioGen::WriteWave(stereo));
    AudioGen::XmModule module;
    module.speed = 1;
    module.orders = {0};
    module.patterns.push_back(AudioGen::EmptyPattern(4, 1));
    module.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
    AudioGen::XmSample dc;
    dc.data.assign(32, 6000);
    dc.loopType = 1;
    dc.loopLength = 32;
    module.instruments.push_back(AudioGen::SingleSampleInstrument(dc));
    files.Add("music/theme.xm", AudioGen::WriteXm(module));

    Mixer mixer({1, 44100}, {4096, 4});
    SmartPtr<AudioSource> hit = AudioSource::Load("sfx/hit.wav", true);
    ASSERT_TRUE(hit);
    // Two playbacks of one decoded sound, the second begun 100 frames in.
    mixer.Play(new AudioPosition(hit), false);
    SmartPtr<AudioSource> later = new AudioPosition(hit);
    later->Seek(100 * 4);
    mixer.Play(later, false);
    std::vector<int16_t> out = Pull(mixer, 600);
    auto mono = [&](uint32_t frame) { return frame < 512 ? (stereo.samples[2 * frame] + stereo.samples[2 * frame + 1]) / 2 : 0; };
    for (uint32_t i = 0; i < 600; ++i) ASSERT_EQ(out[i], mono(i) + mono(i + 100)) << i;

    // The module's 22050 Hz output is doubled: pairs of equal samples.
    mixer.StopAll();
    Pull(mixer, 512);
    SmartPtr<AudioSource> theme = AudioSource::Load("music/theme.xm", false);
    ASSERT_TRUE(theme);
    mixer.Play(theme, false);
    std::vector<int16_t> music = Pull(mixer, 6000);
    // Full volume applied twice to 6000 gives 5998.
    EXPECT_EQ(music.back(), 5998);
    for (uint32_t i = 0; i + 1 < music.size(); i += 2) ASSERT_EQ(music[i], music[i + 1]) << i;
}

} // namespace

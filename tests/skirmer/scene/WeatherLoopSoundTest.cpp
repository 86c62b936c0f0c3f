// The weather effects' loop sounds through the director: registering starts
// the loop (rain's for fog, rain and the rain overlay, the night's for the
// night veil), stopping removes it at once, and a restart plays it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "../../zelk/sound/SoundFileMount.h"
#include "AudioGen.h"
#include "WeatherTestSupport.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/NightOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/RainOverlay.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/sound/mixer/Mixer.h"

namespace {

using namespace Skirmer::Scene;
using namespace WeatherTest;
using Skirmer::Sfx::SoundManager;

std::vector<uint8_t> Wave()
{
    AudioGen::WaveSpec spec;
    spec.rate = 44100;
    spec.samples.assign(4410, 3000);
    return AudioGen::WriteWave(spec);
}

struct Case {
    const char* name;
    const char* sound;
    std::function<Effect*()> make;
    std::function<const Skirmer::Sfx::SoundHandle&(Effect*)> loop;
};

class LoopSound : public ::testing::Test {
protected:
    LoopSound()
    {
        setenv("TARNWICK_SOUND", "null", 1); // no device: the test reads nothing
        Zelk::g_mixer = new Zelk::Mixer(Zelk::AudioFormat{1, 44100}, {4096, 4});
        m_files.Add("loop.wav", Wave());
        new SoundManager();
        new Director();
        ViewAt(0, 0);
    }
    ~LoopSound() override
    {
        Director::DeleteInstance();
        SoundManager::DeleteInstance();
        Zelk::g_mixer = nullptr;
        unsetenv("TARNWICK_SOUND");
    }

    Images m_images; // before the files: the dictionary outlives the sounds
    SoundTest::MountedFiles m_files;
};

TEST_F(LoopSound, StartPlaysTheLoopAndStopEndsItAtOnce)
{
    const Pellux::Scene::AABB2 area = Box(0, 0, 200, 160);
    const Case cases[] = {
        {"fog", "SFX_RAIN_LOOP", [&] { return new FogOverlay(area); },
         [](Effect* e) -> const Skirmer::Sfx::SoundHandle& { return static_cast<FogOverlay*>(e)->GetLoopChannel(); }},
        {"night", "SFX_NIGHT_LOOP", [&] { return new NightOverlay(area); },
         [](Effect* e) -> const Skirmer::Sfx::SoundHandle& { return static_cast<NightOverlay*>(e)->GetLoopChannel(); }},
        {"rain", "SFX_RAIN_LOOP", [&] { return new RainEffect(area, 0); },
         [](Effect* e) -> const Skirmer::Sfx::SoundHandle& { return static_cast<RainEffect*>(e)->GetLoopChannel(); }},
        {"overlay", "SFX_RAIN_LOOP", [&] { return new RainOverlay(area, 3); },
         [](Effect* e) -> const Skirmer::Sfx::SoundHandle& { return static_cast<RainOverlay*>(e)->GetLoopChannel(); }},
    };
    SoundManager& sound = *SoundManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the effect's own loop is loaded: another id would play nothing.
        sound.UnloadSound("SFX_RAIN_LOOP");
        sound.UnloadSound("SFX_NIGHT_LOOP");
        sound.LoadSound(c.sound, "loop.wav@buffer");
        Effect* effect = c.make();
        ASSERT_TRUE(Director::Instance()->AddEffect(c.name, effect, 1));
        EXPECT_TRUE(sound.IsPlaying(c.loop(effect)));
        Director::Instance()->StopEffect(c.name);
        EXPECT_FALSE(sound.IsPlaying(c.loop(effect)));
        Director::Instance()->StartEffect(c.name);
        EXPECT_TRUE(sound.IsPlaying(c.loop(effect)));
        // Removing stops an enabled effect first.
        Skirmer::Sfx::SoundHandle handle = c.loop(effect);
        Director::Instance()->RemoveEffect(c.name);
        EXPECT_FALSE(sound.IsPlaying(handle));
    }
}

} // namespace

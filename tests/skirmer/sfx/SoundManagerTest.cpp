/*
 * Runs the SoundManager over sound files generated in memory and judges playback by the numbers in
 * the mixed samples. The fixture sets up the global mixer, the asset dictionary and the manager; a
 * test then loads ids, starts them and pulls buffers by hand, so time moves only when it calls
 * Pull(). Every wave holds one steady level, which lets a sum at one sample index tell which
 * sounds were mixed. The WAV sink test instead swaps in mixers that write to a file by themselves,
 * and so has to wait for them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <chrono>
#include <cstdio>
#include <vector>

#include "AudioGen.h"
#include "../../zelk/sound/SoundFileMount.h"
#include "support/TestSupport.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/RegistryKey.h"
#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/mixer/Mixer.h"

using Skirmer::Sfx::SoundHandle;
using Skirmer::Sfx::SoundManager;

namespace {

// With one channel, an index into a pulled buffer is also a sample index of a sound started just
// before the pull.
const Zelk::AudioFormat MONO_44{1, 44100};

std::vector<uint8_t> Wave(size_t count, int16_t level)
{
    AudioGen::WaveSpec spec;
    spec.rate = 44100;
    spec.samples.assign(count, level);
    return AudioGen::WriteWave(spec);
}

// A file that cannot be examined counts as 0 bytes, so the wait loop in the WAV sink test can poll
// before the file exists.
size_t FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The destructor unsets the variable and does not restore an earlier value. A nested instance
// therefore also ends the setting of the outer one.
class ScopedSoundSetting {
public:
    explicit ScopedSoundSetting(const std::string& value) { setenv("TARNWICK_SOUND", value.c_str(), 1); }
    ~ScopedSoundSetting() { unsetenv("TARNWICK_SOUND"); }
};

// A mixer read directly by the test (no playback thread), a fresh asset
// dictionary and a manager over sound files served from memory.
class SoundManagerTest : public ::testing::Test {
protected:
    // Members are initialised before the body runs, so the "null" setting is in place by the time
    // the mixer is created.
    SoundManagerTest() : m_sound("null")
    {
        Zelk::g_mixer = new Zelk::Mixer(MONO_44, {4096, 4});
        Zelk::g_assetDict = new Zelk::AssetDict();
        m_files.Add("short.wav", Wave(100, 8000));   // ends within one buffer
        m_files.Add("long.wav", Wave(44100, 16384)); // a second of a steady level
        m_files.Add("other.wav", Wave(200, 4000));
        m_files.Add("mid.wav", Wave(44100, 6000));
        // The pointer is not kept: Sound() reaches the manager through Instance(), and the
        // destructor ends it through DeleteInstance().
        new SoundManager();
    }
    ~SoundManagerTest() override
    {
        // The manager goes before the dictionary is dropped. After the WAV sink test g_mixer is
        // already null at this point, so DeleteInstance() also has to work without a mixer.
        SoundManager::DeleteInstance();
        Zelk::g_mixer = nullptr;
        Zelk::g_assetDict = nullptr;
    }

    SoundManager& Sound() { return *SoundManager::Instance(); }
    // One buffer of the mix, as the playback thread would pull it.
    std::vector<int16_t> Pull(uint32_t samples = 2048)
    {
        std::vector<int16_t> out(samples);
        // Read() counts bytes, two for each 16-bit sample: the default 2048 samples ask for 4096
        // bytes, the same figure the mixer was created with.
        Zelk::g_mixer->Read(out.data(), samples * 2);
        return out;
    }
    void LoadLibrary(const std::string& xml)
    {
        // Each call reuses one file name, so a test's second library takes the place of its first
        // under the same path.
        m_files.Add("lib.xml", Text(xml));
        Sound().LoadLibrary("lib.xml");
    }

    ScopedSoundSetting m_sound;
    SoundTest::MountedFiles m_files;
};

TEST_F(SoundManagerTest, LibraryReplacesRepeatedIdsAndGroupsAndKeepsOthers)
{
    // Group a appears twice and the later one replaces the earlier whole: X and Y disappear and
    // only W is left. The note and other elements are passed over.
    LoadLibrary("<lib><group name='a'><sound name='X' file='one.wav'/><sound name='X' file='two.wav'/>"
                "<note/><sound name='Y' file='y.wav'/></group>"
                "<group name='b'><sound name='Z' file='z.wav'/></group>"
                "<group name='a'><sound name='W' file='w.wav'/></group><other/></lib>");
    SoundManager::SoundFiles a = {{"W", "w.wav"}};
    SoundManager::SoundFiles b = {{"Z", "z.wav"}};
    EXPECT_EQ(Sound().GetGroups().at("a"), a);
    EXPECT_EQ(Sound().GetGroups().at("b"), b);

    // A second library adds to and replaces in the groups; a missing or
    // broken one changes nothing.
    LoadLibrary("<lib><group name='c'><sound name='V' file='v.wav'/></group></lib>");
    Sound().LoadLibrary("missing.xml");
    m_files.Add("broken.xml", Text("<lib><group name='d'>"));
    Sound().LoadLibrary("broken.xml");
    // The three are a, b and c. Group d stood in a document that is never closed, so nothing of it
    // was taken.
    EXPECT_EQ(Sound().GetGroups().size(), 3u);
    EXPECT_EQ(Sound().GetGroups().count("c"), 1u);
}

TEST_F(SoundManagerTest, FileStringsPickTheLoadMode)
{
    struct Case {
        const char* file;
        bool made;
        bool buffered;
    };
    const Case cases[] = {
        {"long.wav", true, false},        // streamed
        {"long.wav@buffer", true, true},  // decoded whole
        {"long.wav@other", true, false},  // unknown mode: streamed from the path
        {"long.wav@cache", false, false}, // only Ogg files can be cached
        {"missing.wav", false, false},
        {"long.mp3", false, false},       // no decoder for the extension
        {"", false, false},
    };
    for (const Case& c : cases) {
        Zelk::SmartPtr<Zelk::AudioSource> source = SoundManager::LoadSource(c.file);
        EXPECT_EQ(source.IsNull(), !c.made) << c.file;
        // The cast of a null source is null too, so rows that make no source must also say false
        // for buffered.
        EXPECT_EQ(dynamic_cast<Zelk::AudioBuffer*>(source.Get()) != nullptr, c.buffered) << c.file;
    }
}

TEST_F(SoundManagerTest, IdsWithOneFileStringShareOneSourceThatLivesWithTheCache)
{
    LoadLibrary("<lib><group name='g'><sound name='A' file='short.wav@buffer'/>"
                "<sound name='B' file='short.wav@buffer'/><sound name='C' file='short.wav'/>"
                "<sound name='BAD' file='missing.wav'/></group>"
                "<group name='h'><sound name='A' file='other.wav'/></group></lib>");
    // Sources are shared by the whole file string, mode included: A and B get one object, while C
    // names the same path without a mode and gets its own.
    Sound().LoadGroup("g");
    ASSERT_NE(Sound().GetSource("A"), nullptr);
    EXPECT_EQ(Sound().GetSource("A"), Sound().GetSource("B"));
    EXPECT_NE(Sound().GetSource("A"), Sound().GetSource("C")); // another load mode
    // A failed load still leaves a cache entry, with a null source. IsCached() tells that apart
    // from an id that was never loaded.
    EXPECT_TRUE(Sound().IsCached("BAD"));
    EXPECT_EQ(Sound().GetSource("BAD"), nullptr);

    // A cached id, even a failed one, is not loaded again.
    Sound().LoadSound("BAD", "short.wav");
    EXPECT_EQ(Sound().GetSource("BAD"), nullptr);
    Zelk::AudioSource* shared = Sound().GetSource("A");
    Sound().LoadSound("A", "other.wav");
    EXPECT_EQ(Sound().GetSource("A"), shared);

    // The weak pointer watches the source without keeping it alive. Unloading A leaves B as a
    // holder; only unloading group g, which drops B, lets the source go.
    Zelk::WeakPtr<Zelk::AudioSource> weak(shared);
    Sound().UnloadSound("A");
    EXPECT_FALSE(weak.IsExpired());
    Sound().UnloadGroup("h"); // lists A only, which is already gone
    EXPECT_EQ(Sound().GetSource("B"), shared);
    Sound().UnloadGroup("g");
    EXPECT_TRUE(weak.IsExpired());
    EXPECT_FALSE(Sound().IsCached("C"));

    // An id alone takes the file of the first group by name that lists it.
    Sound().LoadSound("A");
    EXPECT_NE(Sound().GetSource("A"), nullptr);
    // Length() is in bytes, so 100 samples make 200. Taking A from group h would have given
    // other.wav and 400.
    EXPECT_EQ(Sound().GetSource("A")->Length(), 200u); // short.wav: 100 samples
    // An id that no group lists leaves no entry at all, unlike BAD, whose file was named but could
    // not be loaded.
    Sound().LoadSound("NOWHERE");
    EXPECT_FALSE(Sound().IsCached("NOWHERE"));
}

TEST_F(SoundManagerTest, PlayStopAndIsPlaying)
{
    Sound().LoadSound("S", "short.wav@buffer");
    Sound().LoadSound("L", "long.wav@buffer");
    EXPECT_TRUE(Sound().Play("NOT_LOADED", false, true).IsExpired());

    // The two flags after the id are loop and force.
    SoundHandle once = Sound().Play("S", false, true);
    SoundHandle loop = Sound().Play("L", true, true);
    SoundHandle music = Sound().PlayMusic("S", true, true);
    EXPECT_TRUE(Sound().IsPlaying(once));
    std::vector<int16_t> mix = Pull();
    // The levels add up to 32384, just under the 16-bit limit of 32767, so the sum is not clipped.
    // Louder test waves would break this check.
    EXPECT_EQ(mix[0], 8000 + 16384 + 8000);
    // Index 150 lies past the 100 samples of short.wav. The looping music has wrapped to its
    // sample 50, which has the same level.
    EXPECT_EQ(mix[150], 16384 + 8000); // the one-shot is over, the music loops
    // The ended channel is released at the next mixer call of this thread.
    SoundHandle fourth = Sound().Play("S", false, false);
    EXPECT_FALSE(Sound().IsPlaying(once));
    EXPECT_TRUE(Sound().IsPlaying(fourth));
    EXPECT_TRUE(Sound().IsPlaying(loop));

    // At the channel limit only forced plays get a channel.
    Sound().Play("L", true, true);
    // The loop, the music, the fourth sound and the L just started hold four channels, so an
    // unforced play returns an expired handle.
    EXPECT_TRUE(Sound().Play("S", false, false).IsExpired());
    EXPECT_TRUE(Sound().IsPlaying(Sound().Play("S", false, true)));

    // A copied handle refers to the same channel, so stopping through one ends both.
    SoundHandle copy = loop;
    Sound().Stop(loop);
    EXPECT_FALSE(Sound().IsPlaying(loop));
    EXPECT_FALSE(Sound().IsPlaying(copy));
    Sound().Stop(loop); // already gone: nothing happens
    Sound().Stop(music);
    EXPECT_FALSE(Sound().IsPlaying(music));

    // The stored music plays looping and forced.
    Sound().SetMusic("S");
    EXPECT_EQ(Sound().GetMusic(), "S");
    SoundHandle level = Sound().PlayMusic();
    // Two pulls take 4096 samples, far beyond the 100 of S, so the music can still be playing only
    // if it loops.
    Pull();
    Pull();
    EXPECT_TRUE(Sound().IsPlaying(level));
}

TEST_F(SoundManagerTest, EndedHandlesAreForgottenOnTheNextPlay)
{
    Sound().LoadSound("S", "short.wav@buffer");
    // Each pull of 2048 samples outlasts the 100-sample sound, so all twenty have ended before the
    // last play. A manager that kept old handles would count 21.
    for (int i = 0; i < 20; ++i) {
        Sound().Play("S", false, true);
        Pull();
    }
    Sound().Play("S", false, true);
    EXPECT_EQ(Sound().GetPlayingCount(), 1u);
}

TEST_F(SoundManagerTest, ExclusiveVoiceDropsNewLinesWhileOnePlays)
{
    Sound().LoadSound("VO1", "short.wav@buffer");
    Sound().LoadSound("VO2", "other.wav@buffer");
    EXPECT_TRUE(Sound().PlayExclusive("", true).IsExpired());
    SoundHandle first = Sound().PlayExclusive("VO1", true);
    ASSERT_TRUE(Sound().IsPlaying(first));
    SoundHandle second = Sound().PlayExclusive("VO2", true);
    // While a line plays, a new request gets the handle of that line back instead of an expired
    // one, and so does an empty id.
    EXPECT_EQ(second.Lock().Get(), first.Lock().Get());
    EXPECT_EQ(Sound().PlayExclusive("", true).Lock().Get(), first.Lock().Get());
    // Index 120 is past the end of VO1 but within the 200 samples of VO2, so a zero shows that VO2
    // was never mixed in.
    EXPECT_EQ(Pull()[120], 0); // only the first line played: 100 samples

    SoundHandle after = Sound().PlayExclusive("VO2", true);
    EXPECT_FALSE(Sound().IsPlaying(first));
    EXPECT_TRUE(Sound().IsPlaying(after));
    EXPECT_EQ(Pull()[150], 4000);
}

TEST_F(SoundManagerTest, DisablingACategoryPausesItsChannelsOnly)
{
    Sound().LoadSound("L", "mid.wav@buffer");
    Sound().LoadSound("M", "other.wav@buffer");
    SoundHandle effect = Sound().Play("L", true, true);
    SoundHandle music = Sound().PlayMusic("M", true, true);
    Sound().SetSfxEnabled(false);
    // A sound started while its category is off still gets a channel, but a paused one, and
    // enabling the category resumes it with the others.
    SoundHandle later = Sound().Play("L", true, true);
    EXPECT_TRUE(later.Lock()->m_paused);
    EXPECT_TRUE(effect.Lock()->m_paused);
    EXPECT_FALSE(music.Lock()->m_paused);
    EXPECT_EQ(Pull()[10], 4000);
    EXPECT_TRUE(Sound().IsPlaying(effect)); // paused channels still play

    Sound().SetSfxEnabled(true);
    EXPECT_FALSE(later.Lock()->m_paused);
    // The music at 4000 plus both effects at 6000 make 16000. M has only 200 samples but loops, so
    // it still sounds in this later buffer.
    EXPECT_EQ(Pull()[10], 4000 + 6000 + 6000);
    Sound().SetMusicEnabled(false);
    EXPECT_EQ(Pull()[10], 6000 + 6000);
}

// The settings' volumes become power-of-two shifts in single precision, so
// some neighbouring settings sound alike.
TEST_F(SoundManagerTest, VolumeTableReachesTheSamplesWrittenToTheWavSink)
{
    const struct {
        int setting; // tenths
        int shift;
        float heard; // the music volume read back
    } steps[] = {
        {0, 10, 0.0f}, {1, 9, 0.1f}, {2, 8, 0.2f}, {3, 7, 0.3f}, {4, 6, 0.4f}, {5, 5, 0.5f},
        {6, 3, 0.7f},  {7, 3, 0.7f}, {8, 1, 0.9f}, {9, 1, 0.9f}, {10, 0, 1.0f},
    };
    // The volume read back is 1 - shift / 10, not the value that was set: setting 6 becomes shift
    // 3 and reads back as 0.7, just like setting 7.
    for (const auto& step : steps) {
        const float volume = static_cast<float>(step.setting) / 10.0f;
        EXPECT_EQ(SoundManager::VolumeToShift(volume), step.shift) << volume;
        Sound().SetMusicVolume(volume);
        EXPECT_NEAR(Sound().GetMusicVolume(), step.heard, 1e-6f) << volume;
    }

    TestSupport::ScopedTempDir dir;
    Sound().LoadSound("L", "long.wav@buffer");
    // The sound's samples are 16384: each shift halves them.
    const struct {
        float volume;
        // For example, volume 0.5 is shift 5 and 16384 >> 5 is 512. Volume 0 is shift 10, which
        // leaves 16 and not silence.
        int16_t sample;
    } levels[] = {{1.0f, 16384}, {0.5f, 512}, {0.7f, 2048}, {0.0f, 16}};
    for (const auto& level : levels) {
        const float volume = level.volume;
        const std::string path = dir.Path() + "/run.wav";
        // Without this, the file of the previous level could satisfy the size check before the new
        // mixer has written anything.
        std::remove(path.c_str());
        {
            ScopedSoundSetting sink("wav:" + path); // paced: 46 ms a buffer
            Zelk::g_mixer = new Zelk::Mixer(MONO_44, {4096, 4});
            // Volume and sound are set before the mixer is resumed, because the check below
            // expects the level from the very first sample.
            Sound().SetSfxVolume(volume);
            Sound().Play("L", true, true);
            Zelk::g_mixer->SetSuspended(false);
            // Waits for a 44-byte header and three buffers, 12332 bytes in all, and gives up after
            // about ten seconds of sleeping; the size assertion then reports the failure.
            for (int spins = 0; spins < 2000 && FileSize(path) < 44 + 3 * 4096; ++spins)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Zelk::g_mixer->SetSuspended(true);
            Zelk::g_mixer = nullptr;
        }
        std::vector<uint8_t> file = TestSupport::ReadFileBytes(path);
        ASSERT_GE(file.size(), 44u + 3 * 4096) << volume;
        const int16_t expected = level.sample;
        for (size_t at = 44; at + 1 < 44 + 3 * 4096; at += 2) {
            int16_t sample;
            // Copying the two bytes avoids reading an int16_t through a pointer into a byte array.
            std::memcpy(&sample, file.data() + at, 2);
            ASSERT_EQ(sample, expected) << volume << " at byte " << at;
        }
    }
}

// A settings file edited or damaged: whatever its volume keys hold is read
// as a volume within 0 to 1 (a number as the number it is, anything else as
// full volume, the default), the key is left holding that, and the shift
// stays one that the samples take.
TEST_F(SoundManagerTest, HostileVolumeSettingsAreReadWithinZeroToOne)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Zelk::RegistryKey&)> write;
        float volume;
    };
    const Case cases[] = {
        {"far below", [](Zelk::RegistryKey& k) { k.SetFloat(-1e9f); }, 0.0f},
        {"far above", [](Zelk::RegistryKey& k) { k.SetFloat(1e9f); }, 1.0f},
        {"not a number", [](Zelk::RegistryKey& k) { k.SetFloat(std::nanf("")); }, 1.0f},
        {"minus infinity", [inf](Zelk::RegistryKey& k) { k.SetFloat(-inf); }, 0.0f},
        {"infinity", [inf](Zelk::RegistryKey& k) { k.SetFloat(inf); }, 1.0f},
        {"just below zero", [](Zelk::RegistryKey& k) { k.SetFloat(-0.01f); }, 0.0f},
        {"an int 0", [](Zelk::RegistryKey& k) { k.SetInt(0); }, 0.0f},
        {"a large negative int", [](Zelk::RegistryKey& k) { k.SetInt(-2000000000); }, 0.0f},
        {"a bool", [](Zelk::RegistryKey& k) { k.SetBool(false); }, 1.0f},
        {"a string", [](Zelk::RegistryKey& k) { k.SetString("0.5"); }, 1.0f},
        {"in range", [](Zelk::RegistryKey& k) { k.SetFloat(0.5f); }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zelk::RegistryKey key;
        c.write(key);
        const float read = SoundManager::ReadVolume(&key);
        // Exact comparison works because the expected volumes 0, 0.5 and 1 are exact in a float.
        // An int 0 is a number and gives 0, while a false bool is not and gives 1.
        EXPECT_EQ(read, c.volume);
        EXPECT_EQ(key.GetType(), Zelk::RegistryKey::TYPE_FLOAT);
        EXPECT_EQ(key.GetData().AsFloat(), c.volume);
        Sound().SetMusicVolume(read);
        EXPECT_FLOAT_EQ(Sound().GetMusicVolume(), 1.0f - 0.1f * static_cast<float>(SoundManager::VolumeToShift(c.volume)));
    }
    // Straight to the setters as well: the shift of any float is 0 to 10.
    for (float raw : {-1e9f, 1e9f, std::nanf(""), -inf, inf, -0.5f, 2.0f}) {
        // These values bypass ReadVolume(), so the setter and VolumeToShift() have to limit them
        // on their own.
        Sound().SetSfxVolume(raw);
        const float volume = Sound().GetSfxVolume();
        // The small negative margin allows for rounding in the volume read back. A NaN would fail,
        // since its comparisons are false.
        EXPECT_TRUE(volume >= -1e-6f && volume <= 1.0f) << raw << " gave " << volume;
        const int shift = SoundManager::VolumeToShift(raw);
        EXPECT_TRUE(shift >= 0 && shift <= 10) << raw << " gave " << shift;
    }
}

TEST(SoundConstants, IdsFollowTheirNamingRules)
{
    using namespace Skirmer::SoundConstants;
    // Some strings differ from their constant's name by more than the dropped ID_ prefix: one
    // keeps it, one moves its number, and a greeting ends in INTRO_4. The strings are the ids, so
    // tidying one would name a different sound.
    EXPECT_STREQ(ID_SFX_COMMON_CLICK, "SFX_COMMON_CLICK");
    EXPECT_STREQ(ID_SFX_CROW_FLY_OFF, "ID_SFX_CROW_FLY_OFF");
    EXPECT_STREQ(ID_MUSIC_ADVENTURE1_THEME, "MUSIC_ADVENTURE_THEME1");
    EXPECT_STREQ(ID_VO_CITIZEN_TROLL_GREETING[NUM_VO_CITIZEN_TROLL_GREETING - 1], "VO_CITIZEN_TROLL_INTRO_4");
    EXPECT_STREQ(ID_VO_CITIZEN_OLDHAG_INTRO[0], "VO_CITIZEN_OLDHAG_1");
    EXPECT_STREQ(ID_VO_PLAYER_PAUSE[NUM_VO_PLAYER_PAUSE - 1], "VO_PLAYER_PAUSE_7");
    // The count is kept apart from the array, so adding a line means changing both.
    EXPECT_EQ(sizeof(ID_VO_CITIZEN_SMITH_GREETING) / sizeof(const char*), size_t(NUM_VO_CITIZEN_SMITH_GREETING));
}

} // namespace

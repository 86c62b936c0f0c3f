// The sound manager's mixing costs as multiples of real time: eight effect
// channels through the shared volume shift, and four channels sharing one
// cached Ogg source (each read seeks the shared decoder to its own
// position), against decoding the same Ogg file once from memory.
#include <benchmark/benchmark.h>

#include "BenchOgg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AudioGen.h"
#include "../../tests/zelk/sound/SoundFileMount.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/AssetDict.h"
#include "zelk/sound/AudioOgg.h"
#include "zelk/sound/mixer/Mixer.h"
#include "zelk/vfs/CachedFile.h"

namespace {

const uint32_t RATE = 44100;
const uint32_t FRAMES = 5 * RATE; // five seconds, mono
// Counted in bytes when passed to Read, so a mono 16-bit output buffer needs BLOCK / 2 = 2048
// samples.
const uint32_t BLOCK = 4096;      // the game's mixing buffer

const std::vector<uint8_t>& OggBytes() { return BenchOgg::Bytes(1, RATE, FRAMES); }

// Credits five seconds of sound per iteration, and kIsRate divides the sum by the measured time:
// 10 iterations in half a second report 100. Channels mixed together still count as one
// five-second stretch.
void ReportRealTime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES / RATE, benchmark::Counter::kIsRate);
}

// A mixer (never started), a dictionary and a manager over files in memory.
class SoundWorld {
public:
    SoundWorld()
    {
        setenv("TARNWICK_SOUND", "null", 1);
        Zelk::g_mixer = new Zelk::Mixer(Zelk::AudioFormat{1, RATE}, {BLOCK, 4});
        Zelk::g_assetDict = new Zelk::AssetDict();
        AudioGen::WaveSpec wave;
        wave.rate = RATE;
        // A sawtooth rising by 37 a sample, from -10000 up to at most 9999. The subtraction wraps
        // in unsigned arithmetic, and the cast to 16 bits brings the negative value back.
        for (uint32_t i = 0; i < FRAMES; ++i) wave.samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
        m_files.Add("effect.wav", AudioGen::WriteWave(wave));
        m_files.Add("theme.ogg", OggBytes());
        new Skirmer::Sfx::SoundManager();
    }
    // The manager goes first, while the mixer and the dictionary it was created over still exist;
    // m_files, being a member, is released after this body.
    ~SoundWorld()
    {
        Skirmer::Sfx::SoundManager::DeleteInstance();
        Zelk::g_mixer = nullptr;
        Zelk::g_assetDict = nullptr;
    }
    Skirmer::Sfx::SoundManager& Sound() { return *Skirmer::Sfx::SoundManager::Instance(); }
    void PullFiveSeconds(std::vector<int16_t>& out)
    {
        // FRAMES * 2 is the length in bytes, 441000, so the loop makes 108 reads of 4096 and runs
        // slightly past five seconds. Each read overwrites the same buffer.
        for (uint32_t done = 0; done < FRAMES * 2; done += BLOCK) Zelk::g_mixer->Read(out.data(), BLOCK);
    }

private:
    SoundTest::MountedFiles m_files;
};

void BM_OggDecodedOnce(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = OggBytes();
    std::vector<uint8_t> out(BLOCK);
    for (auto _ : state) {
        // A new decoder for each pass starts at the beginning of the stream, so opening it is part
        // of the measured time.
        Zelk::SmartPtr<Zelk::AudioSource> ogg =
            Zelk::AudioOgg::Create(new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false));
        while (ogg->Read(out.data(), BLOCK) > 0) {}
        benchmark::DoNotOptimize(out.data());
    }
    ReportRealTime(state);
}
BENCHMARK(BM_OggDecodedOnce)->Unit(benchmark::kMillisecond);

void BM_FourChannelsShareOneCachedOgg(benchmark::State& state)
{
    SoundWorld world;
    world.Sound().LoadSound("THEME", "theme.ogg@cache");
    // After SkipWithError the timed loop runs no iterations, so a missing source is reported as an
    // error instead of a time for mixing silence.
    if (!world.Sound().GetSource("THEME")) state.SkipWithError("no cached Ogg source");
    std::vector<int16_t> out(BLOCK / 2);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) world.Sound().PlayMusic("THEME", false, true);
        world.PullFiveSeconds(out);
        benchmark::DoNotOptimize(out.data());
    }
    ReportRealTime(state);
}
BENCHMARK(BM_FourChannelsShareOneCachedOgg)->Unit(benchmark::kMillisecond);

void BM_EightChannelsThroughVolumeShift(benchmark::State& state)
{
    SoundWorld world;
    world.Sound().LoadSound("HIT", "effect.wav@buffer");
    world.Sound().SetSfxVolume(0.5f);
    std::vector<int16_t> out(BLOCK / 2);
    for (auto _ : state) {
        // Started again on each pass, because one pull covers the whole length of the clip.
        for (int i = 0; i < 8; ++i) world.Sound().Play("HIT", false, true);
        world.PullFiveSeconds(out);
        benchmark::DoNotOptimize(out.data());
    }
    ReportRealTime(state);
}
BENCHMARK(BM_EightChannelsThroughVolumeShift)->Unit(benchmark::kMillisecond);

} // namespace

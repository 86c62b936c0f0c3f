// Mixing four channels (22050 Hz sources doubled to 44100 Hz, each through a
// volume shift) as a multiple of real time, against a plain loop that sums
// four ready-made buffers of the same size with saturation.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/PcmTestSource.h"
#include "zelk/sound/mixer/EffectVolumeShift.h"
#include "zelk/sound/mixer/Mixer.h"

using namespace Zelk;

namespace {

// Times two ways of filling the same 4096-byte mono buffer. One builds a Mixer over a device that
// does nothing, plays four looping channels and pulls blocks with Read; the other adds four arrays
// directly. Both take their input from Wave and report through the same counter, so the two rates
// compare directly.
const AudioFormat MONO_44{1, 44100};
const uint32_t BUFFER_BYTES = 4096;
const uint32_t BUFFER_SAMPLES = BUFFER_BYTES / 2;

class SilentDevice : public AudioDevice {
public:
    explicit SilentDevice(const AudioFormat& format) : m_format(format) {}
    // The stream is dropped, so this device never pulls sound; the timed loop calls Read itself.
    void Start(AudioStream*) override {}
    void SetParameter(uint32_t, uint32_t) override {}
    const AudioFormat& GetFormat() const override { return m_format; }
    static AudioDevice* Create(const AudioFormat& format, const MixerSettings&) { return new SilentDevice(format); }

private:
    AudioFormat m_format;
};

std::vector<int16_t> Wave(uint32_t n, int seed)
{
    std::vector<int16_t> v(n);
    // A sawtooth from -16000 to 15992. The subtraction wraps in unsigned arithmetic, and the cast
    // to 16 bits brings the sign back.
    for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(((i * (7 + seed)) % 4000) * 8 - 16000);
    return v;
}

// Seconds of sound produced per second of work.
void ReportRealTime(benchmark::State& state)
{
    // One iteration stands for 2048 / 44100, about 0.046 s of sound; kIsRate divides the total by
    // the measured time.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BUFFER_SAMPLES / 44100.0, benchmark::Counter::kIsRate);
}

void BM_MixerFourChannels(benchmark::State& state)
{
    // Set before the Mixer is built and cleared only after the inner block has destroyed it.
    AudioDevice::s_createOverride = &SilentDevice::Create;
    {
        Mixer mixer(MONO_44, {BUFFER_BYTES, 4});
        SmartPtr<EffectVolumeShift> volume(new EffectVolumeShift(MONO_44, 1));
        for (int c = 0; c < 4; ++c) {
            SmartPtr<AudioChannel> channel =
                mixer.Play(SoundTest::MakeSource(1, 22050, Wave(22050, c)), false).Lock();
            // 22050 source samples last only about 21 reads of 2048 output samples, so the
            // channels must loop to keep sounding.
            channel->m_loop = true;
            channel->AddEffect(volume);
        }
        std::vector<int16_t> out(BUFFER_SAMPLES);
        for (auto _ : state) {
            mixer.Read(out.data(), BUFFER_BYTES);
            benchmark::DoNotOptimize(out.data());
        }
    }
    AudioDevice::s_createOverride = nullptr;
    ReportRealTime(state);
}
BENCHMARK(BM_MixerFourChannels);

void BM_PlainSumFourBuffers(benchmark::State& state)
{
    std::vector<std::vector<int16_t>> inputs;
    for (int c = 0; c < 4; ++c) inputs.push_back(Wave(BUFFER_SAMPLES, c));
    std::vector<int16_t> out(BUFFER_SAMPLES);
    for (auto _ : state) {
        for (uint32_t i = 0; i < BUFFER_SAMPLES; ++i) {
            // Summed in 32 bits, so a total beyond the 16-bit range reaches the clamp intact
            // instead of wrapping.
            int32_t sum = inputs[0][i] + inputs[1][i] + inputs[2][i] + inputs[3][i];
            out[i] = static_cast<int16_t>(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportRealTime(state);
}
BENCHMARK(BM_PlainSumFourBuffers);

} // namespace

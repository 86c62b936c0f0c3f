// Decoding Ogg Vorbis through the engine's source (file kept in memory, read
// in mixer-sized pieces) against Tremor called directly on the same bytes,
// each as a multiple of real time. Their ratio is the cost of the engine's
// stream callbacks and source layer.
#include <benchmark/benchmark.h>

#include "BenchOgg.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zelk/sound/AudioOgg.h"
#include "zelk/vfs/CachedFile.h"

namespace {

const uint32_t CHANNELS = 2;
const uint32_t RATE = 44100;
const uint32_t FRAMES = 5 * RATE;
// 1024 stereo frames of 16-bit samples, about 23 ms of sound.
const uint32_t READ_BYTES = 4096;

// Five seconds of stereo from the reference encoder, made once.
const std::vector<uint8_t>& OggBytes() { return BenchOgg::Bytes(CHANNELS, RATE, FRAMES); }

// The numerator is the seconds of audio decoded, five per iteration, and kIsRate divides it by the
// elapsed time. An iteration of 50 ms therefore shows as 100.
void ReportRealTime(benchmark::State& state)
{
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES / RATE,
                                                      benchmark::Counter::kIsRate);
}

void BM_EngineOggSource(benchmark::State& state)
{
    // Fetched before the loop so that the encoding on first use is not timed.
    const std::vector<uint8_t>& bytes = OggBytes();
    std::vector<uint8_t> out(READ_BYTES);
    for (auto _ : state) {
        Zelk::SmartPtr<Zelk::AudioSource> ogg =
            Zelk::AudioOgg::Create(new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false));
        uint64_t total = 0;
        uint32_t got;
        while ((got = ogg->Read(out.data(), READ_BYTES)) > 0) total += got;
        // A full decode is 220500 frames * 2 channels * 2 bytes = 882000 bytes. Anything else
        // means that the decoder stopped early or ran over, and its time would not be comparable.
        if (total != uint64_t(FRAMES) * CHANNELS * 2) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(out.data());
    }
    ReportRealTime(state);
}
BENCHMARK(BM_EngineOggSource)->Unit(benchmark::kMillisecond);

struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

// Follows fread: the request is cut to what is left and the result counts items, not bytes. With
// 100 bytes left, a request for 4096 items of size 1 returns 100, and the next returns 0, which
// signals the end.
size_t MemRead(void* ptr, size_t size, size_t count, void* source)
{
    Memory* m = static_cast<Memory*>(source);
    size_t n = std::min(size * count, m->bytes->size() - m->position);
    std::memcpy(ptr, m->bytes->data() + m->position, n);
    m->position += n;
    return n / size;
}

// Follows fseek: 0 on success, -1 for a target outside the data, leaving the position unchanged.
// The position just past the last byte is allowed, because the library seeks there and asks
// MemTell for the length.
int MemSeek(void* source, ogg_int64_t offset, int whence)
{
    Memory* m = static_cast<Memory*>(source);
    int64_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? int64_t(m->position) : int64_t(m->bytes->size()));
    if (base + offset < 0 || base + offset > int64_t(m->bytes->size())) return -1;
    m->position = static_cast<size_t>(base + offset);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->position); }

void BM_TremorDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = OggBytes();
    std::vector<char> out(READ_BYTES);
    for (auto _ : state) {
        Memory memory{&bytes, 0};
        OggVorbis_File vf;
        // The null entry is the close callback: the bytes are not owned by the decoder, so
        // ov_clear has nothing to close. The struct memory must outlive vf, which keeps its
        // address.
        ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
        if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        uint64_t total = 0;
        for (;;) {
            // The same whole-buffer fills the engine's source performs.
            uint32_t done = 0;
            long got = 1;
            while (done < READ_BYTES && (got = ov_read(&vf, out.data() + done, READ_BYTES - done, nullptr)) > 0) done += got;
            // Added before the end test because the last fill is partial: 882000 bytes make 215
            // full buffers and one of 1360 bytes, after which ov_read returns 0.
            total += done;
            if (got <= 0) break;
        }
        // Needed in each iteration, since every open allocates decoder state anew.
        ov_clear(&vf);
        if (total != uint64_t(FRAMES) * CHANNELS * 2) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(out.data());
    }
    ReportRealTime(state);
}
BENCHMARK(BM_TremorDirect)->Unit(benchmark::kMillisecond);

} // namespace

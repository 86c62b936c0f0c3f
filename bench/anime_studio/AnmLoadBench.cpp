// Loading an animation file with the field-by-field reader (one virtual
// stream read per field) from a memory stream and from a pak archive,
// against the same reader over a copy in memory made by a single read of
// the same stream. Each BM_*Stream reports the ratio of its time to its buffer
// twin's as the counter vs_buffer (best of three runs of 20 loads each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "AnmWriter.h"
#include "BenchRig.h"
#include "PakPacker.h"
#include "anime_studio/AnimationData.h"
#include "anime_studio/Loader.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

namespace {

const int LOADS_PER_RUN = 20;

// Both byte images are built once, in this order: the archive's entries copy the finished
// animation file, so the file has to be written first.
struct Fixture {
    std::vector<uint8_t> file;
    std::vector<uint8_t> archive;

    Fixture()
    {
        std::string error;
        AnmWrite::Write(BenchRig::MakeRig(), file, error);
        // Among other entries, as in the game's archive.
        std::vector<PakPack::Entry> entries = {{"anim/hero.anm", file}};
        // Eight filler entries, each as long as the real file and holding only the byte 7, so the
        // archive has nine entries. The benchmarks open only hero.anm, so the filler is never
        // parsed as an animation.
        for (int i = 0; i < 8; ++i) {
            entries.push_back({"anim/other_" + std::to_string(i) + ".anm", std::vector<uint8_t>(file.size(), 7)});
        }
        PakPack::BuildArchive(entries, PakPack::Options(), archive);
    }
};

const Fixture& GetFixture()
{
    // Built on the first call and kept until exit, so the streams made over its bytes can point
    // into them throughout the run. Nothing may resize these vectors afterwards.
    static Fixture fixture;
    return fixture;
}

Zelk::SmartPtr<Zelk::SeekableStream> MemoryStream()
{
    const Fixture& f = GetFixture();
    return new Zelk::CachedFile(f.file.data(), static_cast<uint32_t>(f.file.size()), false);
}

Zelk::SmartPtr<Zelk::PakMount> Mount()
{
    const Fixture& f = GetFixture();
    Zelk::SmartPtr<Zelk::CachedFile> source =
        new Zelk::CachedFile(f.archive.data(), static_cast<uint32_t>(f.archive.size()), false);
    // Callers mount once before their timing loop, so a timed load pays for opening its entry but
    // not for mounting the archive.
    return new Zelk::PakMount(source.Get(), "", 0);
}

void LoadFieldByField(Zelk::SeekableStream* stream)
{
    AnimeStudio::AnimationData data;
    AnimeStudio::Loader loader(stream);
    // A failed load ends the process, because an early return would otherwise count as a very fast
    // load.
    if (!data.Load(loader)) abort();
    benchmark::DoNotOptimize(data.m_layers.data());
}

void LoadFromOneRead(Zelk::SeekableStream* stream, std::vector<uint8_t>& buffer)
{
    // The buffer belongs to the caller and keeps its capacity, so after the first load of a given
    // file this allocates nothing. The length is that of the whole stream, so the stream must
    // stand at its start.
    buffer.resize(stream->Length());
    if (!stream->ReadExact(buffer.data(), static_cast<uint32_t>(buffer.size()))) abort();
    Zelk::SmartPtr<Zelk::CachedFile> copy =
        new Zelk::CachedFile(buffer.data(), static_cast<uint32_t>(buffer.size()), false);
    AnimeStudio::AnimationData data;
    AnimeStudio::Loader loader(copy.Get());
    if (!data.Load(loader)) abort();
    benchmark::DoNotOptimize(data.m_layers.data());
}

// Returns the seconds of the fastest run for the whole batch, not for one load. Runs of 12, 10 and
// 11 ms give 0.010. Callers only divide two such results, so the batch size cancels out.
double BestTime(const std::function<void()>& load)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < LOADS_PER_RUN; ++i) load();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void BM_AnmMemoryStream(benchmark::State& state)
{
    // The temporary handle lives until the end of the full expression, which keeps the stream
    // alive for the whole load.
    auto stream = [] { LoadFieldByField(MemoryStream().Get()); };
    std::vector<uint8_t> buffer;
    auto buffered = [&] { LoadFromOneRead(MemoryStream().Get(), buffer); };
    for (auto _ : state) stream();
    // Measured after the benchmark loop, so it adds nothing to the reported time. 30 ms against 20
    // ms gives 1.5; above 1 means the field-by-field reads are slower.
    state.counters["vs_buffer"] = BestTime(stream) / BestTime(buffered);
    state.counters["file_bytes"] = static_cast<double>(GetFixture().file.size());
}

void BM_AnmMemoryBuffer(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    for (auto _ : state) LoadFromOneRead(MemoryStream().Get(), buffer);
}

void BM_AnmPakStream(benchmark::State& state)
{
    Zelk::SmartPtr<Zelk::PakMount> mount = Mount();
    // Each load opens the entry anew and so starts at its first byte; the handle drops the file
    // once the load returns.
    auto stream = [&] { LoadFieldByField(Zelk::SmartPtr<Zelk::File>(mount->OpenRead("anim/hero.anm")).Get()); };
    std::vector<uint8_t> buffer;
    auto buffered = [&] { LoadFromOneRead(Zelk::SmartPtr<Zelk::File>(mount->OpenRead("anim/hero.anm")).Get(), buffer); };
    for (auto _ : state) stream();
    state.counters["vs_buffer"] = BestTime(stream) / BestTime(buffered);
}

void BM_AnmPakBuffer(benchmark::State& state)
{
    Zelk::SmartPtr<Zelk::PakMount> mount = Mount();
    std::vector<uint8_t> buffer;
    for (auto _ : state) LoadFromOneRead(Zelk::SmartPtr<Zelk::File>(mount->OpenRead("anim/hero.anm")).Get(), buffer);
}

BENCHMARK(BM_AnmMemoryStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnmMemoryBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnmPakStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnmPakBuffer)->Unit(benchmark::kMicrosecond);

} // namespace

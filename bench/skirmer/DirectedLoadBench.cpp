// Loading 50 four-facing creatures of the sample character: directed objects
// that share one loaded container per file, against one parse per facing of
// every object (four single skeletal objects each loading its own copy).
// Counters: ms_per_object and bytes_per_object (heap in use while the 50
// live, from mallinfo2), and for the shared run the ratios vs_per_object
// (time) and bytes_vs_per_object (memory) of shared over per-object.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnmDescription.h"
#include "AnmWriter.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "zelk/vfs/Vfs.h"

namespace {

using Skirmer::Scene::SkeletonAnim;
using Skirmer::Scene::SkeletonAnimDirected;

const int CREATURES = 50;
const char* const FACINGS[4] = { "up", "down", "left", "right" };

// Writes the character's four files, made from the content descriptions,
// into app/native/ of a temporary working folder, read through the engine's
// native mount.
struct Fixture {
    std::filesystem::path dir;
    std::filesystem::path previous;
    std::vector<std::string> files;
    const char* paths[4];

    Fixture()
    {
        dir = std::filesystem::temp_directory_path() / ("tarnwick_bench_directed_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "app/native/sample");
        for (const char* facing : FACINGS) {
            std::ifstream in(std::string(CONTENT_ANIMS) + "/game/characters/sample/sample_" + facing + ".txt");
            std::stringstream text;
            text << in.rdbuf();
            AnmWrite::Animation animation;
            std::string error;
            std::vector<uint8_t> bytes;
            if (!AnmWrite::ParseDescription(text.str(), animation, error) || !AnmWrite::Write(animation, bytes, error))
                abort();
            const std::string name = std::string("sample/") + facing + ".anm";
            std::ofstream(dir / "app/native" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
            files.push_back(name);
        }
        for (int i = 0; i < 4; ++i) paths[i] = files[static_cast<size_t>(i)].c_str();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
    }
    ~Fixture()
    {
        Zelk::Vfs::Shutdown();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

struct Cost {
    double seconds;
    double bytes;
};

// Seconds and heap bytes of one load of all creatures (best of five).
Cost Measure(const std::function<std::function<void()>()>& load)
{
    Cost best{ 1e30, 1e30 };
    for (int run = 0; run < 5; ++run) {
        const size_t before = mallinfo2().uordblks;
        const auto start = std::chrono::steady_clock::now();
        std::function<void()> release = load();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double bytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
        release();
        best.seconds = std::min(best.seconds, seconds);
        best.bytes = std::min(best.bytes, bytes);
    }
    return best;
}

std::function<void()> LoadShared()
{
    auto creatures = std::make_shared<std::vector<std::unique_ptr<SkeletonAnimDirected>>>();
    for (int i = 0; i < CREATURES; ++i) {
        creatures->emplace_back(new SkeletonAnimDirected(SkeletonAnim::Vec2(0, 0), 4, true));
        creatures->back()->Load(GetFixture().paths, nullptr);
    }
    return [creatures] { creatures->clear(); };
}

std::function<void()> LoadPerObject()
{
    auto creatures = std::make_shared<std::vector<std::unique_ptr<SkeletonAnim>>>();
    for (int i = 0; i < CREATURES; ++i) {
        for (const char* path : GetFixture().paths) {
            creatures->emplace_back(new SkeletonAnim(SkeletonAnim::Vec2(0, 0), 4, true));
            creatures->back()->Load(path, nullptr);
        }
    }
    return [creatures] { creatures->clear(); };
}

void Report(benchmark::State& state, const Cost& cost)
{
    state.counters["ms_per_object"] = cost.seconds * 1000.0 / CREATURES;
    state.counters["bytes_per_object"] = cost.bytes / CREATURES;
}

void BM_DirectedLoadShared(benchmark::State& state)
{
    for (auto _ : state) {
        std::function<void()> release = LoadShared();
        release();
    }
    const Cost shared = Measure(LoadShared), perObject = Measure(LoadPerObject);
    Report(state, shared);
    state.counters["vs_per_object"] = shared.seconds / perObject.seconds;
    state.counters["bytes_vs_per_object"] = shared.bytes / perObject.bytes;
}
BENCHMARK(BM_DirectedLoadShared)->Unit(benchmark::kMillisecond);

void BM_DirectedLoadPerObject(benchmark::State& state)
{
    for (auto _ : state) {
        std::function<void()> release = LoadPerObject();
        release();
    }
    Report(state, Measure(LoadPerObject));
}
BENCHMARK(BM_DirectedLoadPerObject)->Unit(benchmark::kMillisecond);

} // namespace

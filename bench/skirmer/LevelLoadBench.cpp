// Loading the sample levels (map file, sector files, the isometric set of
// every tile set) through the level loader and the scenery creators, from
// the built res.pak. Each benchmark reports files_read (files opened per
// load) and vs_stored: the ratio of its best-of-nine time to loading the
// same files from a copy of the archive whose blocks are all stored, the
// price of the compressed blocks. Pictures are not loaded (no atlases):
// this measures the loader, not the image decoder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BuiltArchive.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

namespace {

const char* const LEVELS[] = {"game/worlds/world_01/level_townTutorial.xml", "game/worlds/world_01/level_town.xml",
                              "game/worlds/world_01/level1.xml", "game/worlds/world_01/level2.xml"};

int s_opened = 0;

// Counts the files opened through it.
class CountingPak : public Zelk::PakMount {
public:
    explicit CountingPak(Zelk::SeekableStream* stream) : PakMount(stream, "", 0) {}
    Zelk::File* OpenRead(const char* path) override
    {
        ++s_opened;
        return PakMount::OpenRead(path);
    }
};

const BenchArchive::BuiltArchives& GetArchives() { return BenchArchive::GetBuiltArchives(TARNWICK_RES_PAK); }

// Starts the file system on the archive; the stream lives until Shutdown.
void MountArchive(const std::vector<uint8_t>& archive)
{
    Zelk::Vfs::Init();
    Zelk::SmartPtr<Zelk::CachedFile> stream(
        new Zelk::CachedFile(archive.data(), static_cast<uint32_t>(archive.size()), false));
    Zelk::Vfs::Mount(new CountingPak(stream.Get()));
}

// Loads the level into a fresh world; returns the world's width (0 when
// nothing loaded).
float LoadLevel(const char* path)
{
    Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
    world->Load(path);
    float width = world->GetWorldSize().x;
    Skirmer::World::WorldMap::DeleteInstance();
    return width;
}

// Best of nine loads; negative when the level does not load from there.
double BestSeconds(const std::vector<uint8_t>& archive, const char* path)
{
    MountArchive(archive);
    double best = 1e9;
    for (int run = 0; run < 9; ++run) {
        auto start = std::chrono::steady_clock::now();
        if (LoadLevel(path) <= 0) best = -1;
        if (best >= 0) best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Zelk::Vfs::Shutdown();
    return best;
}

void BM_LoadLevel(benchmark::State& state)
{
    const char* path = LEVELS[state.range(0)];
    Skirmer::ApplicationSettings::SetGameScale(1.0f);
    Zelk::g_assetDict = new Zelk::AssetDict();
    Skirmer::World::RegisterSceneCreators();
    Skirmer::World::WorldFactory::SetSeed(1);
    const BenchArchive::BuiltArchives& archives = GetArchives();
    MountArchive(archives.built);
    s_opened = 0;
    if (LoadLevel(path) <= 0) {
        state.SkipWithError("the level does not load from the built res.pak");
    } else {
        int files = s_opened;
        for (auto _ : state) benchmark::DoNotOptimize(LoadLevel(path));
        Zelk::Vfs::Shutdown();
        state.counters["files_read"] = files;
        state.counters["vs_stored"] = BestSeconds(archives.built, path) / BestSeconds(archives.stored, path);
        state.SetLabel(path);
    }
    Zelk::Vfs::Shutdown();
    Skirmer::World::UnregisterSceneCreators();
    Skirmer::World::WorldFactory::ClearSeed();
    Zelk::g_assetDict = nullptr;
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

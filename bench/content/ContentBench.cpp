// What start-up opens from the resource archive (locale, configuration, the
// four defaults files, the three start-up atlases and the five fonts), read
// from the built res.pak against the same files in an archive of stored
// blocks. BM_StartupContent reports the ratio of its time to the stored
// archive's as the counter vs_stored (best of three runs each): the price of
// the LZMA blocks at start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BuiltArchive.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

namespace {

const char* const REGISTRY_FILES[] = {"data/configuration.xml", "data/save/settings_defaults.xml",
                                      "data-premium/save/progress_defaults.xml", "data/save/missions_defaults.xml",
                                      "data/save/gifts_defaults.xml"};
const char* const ATLASES[] = {"fonts/fonts_atlas.raw.xml@linear", "fonts/fonts_rgba_atlas.xml@linear",
                               "ui/ui_atlas.xml@linear"};
const char* const FONTS[] = {"fonts/font_big.xml@linear", "fonts/font_normal.xml@linear",
                             "fonts/rgba/font_outline.xml@linear", "fonts/rgba/victory_small.xml@linear",
                             "fonts/rgba/victory_small_silver.xml@linear"};

const BenchArchive::BuiltArchives& GetArchives() { return BenchArchive::GetBuiltArchives(TARNWICK_RES_PAK); }

// One start-up's reads; false when something did not load.
bool OpenStartupContent(const std::vector<uint8_t>& archive)
{
    Zelk::Vfs::Init();
    Zelk::SmartPtr<Zelk::CachedFile> stream(
        new Zelk::CachedFile(archive.data(), static_cast<uint32_t>(archive.size()), false));
    Zelk::Vfs::MountPak(stream.Get(), "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict;
    Zelk::g_textDict = new Zelk::TextDict(0);
    Zelk::SmartPtr<Zelk::Registry> registry(new Zelk::Registry);
    Zelk::g_textDict->Load("locale-doruvori/english.xml");
    bool ok = !Zelk::g_textDict->GetAll().empty();
    for (const char* file : REGISTRY_FILES) ok = registry->Load(file, false) && ok;
    for (const char* atlas : ATLASES) Zelk::AssetDict::AddAtlas(atlas);
    for (const char* font : FONTS) {
        Zelk::SmartPtr<Zelk::FontEx> loaded = Zelk::AssetDict::Get<Zelk::FontEx>(font);
        ok = loaded && loaded->m_image && ok;
    }
    Zelk::g_assetDict = nullptr;
    Zelk::g_textDict = nullptr;
    Zelk::Vfs::Shutdown();
    return ok;
}

double BestSeconds(const std::vector<uint8_t>& archive)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        OpenStartupContent(archive);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_StartupContent(benchmark::State& state)
{
    const BenchArchive::BuiltArchives& archives = GetArchives();
    if (archives.built.empty() || !OpenStartupContent(archives.built)) {
        state.SkipWithError("the built res.pak is missing or incomplete");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(OpenStartupContent(archives.built));
    state.counters["vs_stored"] = BestSeconds(archives.built) / BestSeconds(archives.stored);
    state.counters["archive_kib"] = archives.built.size() / 1024.0;
    state.counters["stored_kib"] = archives.stored.size() / 1024.0;
}
BENCHMARK(BM_StartupContent)->Unit(benchmark::kMillisecond);

void BM_StartupContentStored(benchmark::State& state)
{
    const BenchArchive::BuiltArchives& archives = GetArchives();
    for (auto _ : state) benchmark::DoNotOptimize(OpenStartupContent(archives.stored));
}
BENCHMARK(BM_StartupContentStored)->Unit(benchmark::kMillisecond);

} // namespace

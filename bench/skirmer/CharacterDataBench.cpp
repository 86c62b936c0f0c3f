// A full load of the character database from the shipped game data, as the
// level loader runs it on every full level load, against parsing the same
// documents and nothing else. Counters: ms_per_load for the full load and
// vs_parse_only, the ratio of a full load over the parse of its files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "skirmer/logic/CharacterDatabase.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/Vfs.h"

namespace {

namespace fs = std::filesystem;

// Copies the shipped data files into app/native/ of a temporary working
// folder, read through the engine's native mount.
struct Fixture {
    fs::path dir;
    fs::path previous;
    std::vector<std::string> files;

    Fixture()
    {
        dir = fs::temp_directory_path() / ("tarnwick_bench_chardata_" + std::to_string(getpid()));
        fs::create_directories(dir / "app/native/data");
        fs::copy(fs::path(CONTENT_PAK) / "data/characters", dir / "app/native/data/characters");
        for (const auto& entry : fs::directory_iterator(dir / "app/native/data/characters"))
            files.push_back("data/characters/" + entry.path().filename().string());
        std::sort(files.begin(), files.end());
        previous = fs::current_path();
        fs::current_path(dir);
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
    }
    ~Fixture()
    {
        Zelk::Vfs::Shutdown();
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

Zelk::SmartPtr<Zelk::File> OpenPackaged(const char* task)
{
    static const std::pair<std::string, const char*> FILES[] = {
        {"PlayerWeaponsSync", "data/characters/player_weapons.xml"},
        {"HelmetDataSync", "data/characters/player_armor_helmet.xml"},
        {"BreastplateDataSync", "data/characters/player_armor_brestplate.xml"},
        {"BootsDataSync", "data/characters/player_armor_boots.xml"},
        {"PerksDataSync", "data/characters/player_perks.xml"},
    };
    for (const auto& file : FILES)
        if (file.first == task) return Zelk::SmartPtr<Zelk::File>(Zelk::Vfs::Open(file.second));
    return Zelk::SmartPtr<Zelk::File>();
}

void FullLoad()
{
    Skirmer::Logic::CharacterDatabase::Instance()->LoadAll(&OpenPackaged);
    Skirmer::Logic::CharacterDatabase::DeleteInstance();
}

void ParseOnly()
{
    for (const std::string& file : GetFixture().files) {
        Zelk::SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(file.c_str()));
        benchmark::DoNotOptimize(xml.Get());
    }
}

// Seconds of one run, best of twenty.
double Measure(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_CharacterDataFullLoad(benchmark::State& state)
{
    GetFixture();
    for (auto _ : state) FullLoad();
    const double full = Measure(FullLoad), parse = Measure(ParseOnly);
    state.counters["ms_per_load"] = full * 1000.0;
    state.counters["vs_parse_only"] = full / parse;
}
BENCHMARK(BM_CharacterDataFullLoad)->Unit(benchmark::kMillisecond);

} // namespace

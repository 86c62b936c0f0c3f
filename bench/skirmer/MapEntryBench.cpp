// The world map's work on every entry, over the shipped locations file: the
// placement from the registry, the boss progression, locks, rewards,
// visibility and daily locks. The baseline reads only the two placement
// keys of every location, the registry look-ups an entry cannot avoid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "skirmer/game_states/WorldMapLocations.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace {

struct Fixture {
    Fixture()
    {
        Zelk::g_registry = new Zelk::Registry();
        new Skirmer::Io::ProgressManager();
        // The boss progression saves the progress; with no save storage
        // mounted nothing is written.
        new Skirmer::Io::SaveManager();
        std::ifstream in(CONTENT_PAK "/data/map/locations.xml");
        std::stringstream text;
        text << in.rdbuf();
        Zelk::Xml xml(Zelk::NarrowString(text.str()));
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(&xml);
        locations.LoadFromXml(root);
        locations.AssignPositions(); // stored: later entries read their places back
        player.level = 12.0f;
        player.energy = 5.0f;
    }
    ~Fixture()
    {
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::Io::ProgressManager::DeleteInstance();
        Zelk::g_registry = nullptr;
    }
    Skirmer::WorldMapLocations locations;
    Skirmer::WorldMapLocations::PlayerValues player;
};

void BM_MapEntryRefresh(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        fixture.locations.AssignPositions();
        fixture.locations.RefreshBossFight(fixture.player);
        fixture.locations.RefreshLocks(fixture.player);
        fixture.locations.ComputeRewards(fixture.player.level);
        fixture.locations.UpdateVisibility(true, 50);
        fixture.locations.RefreshDailyLocks();
        benchmark::DoNotOptimize(fixture.locations.FirstVisible());
    }
}
BENCHMARK(BM_MapEntryRefresh);

void BM_MapPlacementKeysOnly(benchmark::State& state)
{
    Fixture fixture;
    int32_t sum = 0;
    for (auto _ : state) {
        for (const auto& entry : fixture.locations.GetLocations()) {
            int32_t value = 0;
            Zelk::g_registry->GetInt(Skirmer::WorldMapLocations::KeyPath(*entry.second, "position").c_str(), &value);
            sum += value;
            Zelk::g_registry->GetInt(Skirmer::WorldMapLocations::KeyPath(*entry.second, "level_idx").c_str(), &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapPlacementKeysOnly);

} // namespace

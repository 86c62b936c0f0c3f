// The play flow from the built res.pak: a whole level load through the
// loading screen's loader thread (character data, world, atlases, level,
// sounds, effects) for each sample level, reported as wall time with
// vs_goal = seconds / 1 s (the goal is at most 1); and one frame of play
// (player steering, camera, effects, world update, HUD and pad, then the
// draws) against a frame that only issues the same draws (world, effects,
// render queue) straight to the surface: vs_draws_only is the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

namespace {

const char* const LEVELS[] = {"game/worlds/world_01/level_townTutorial.xml", "game/worlds/world_01/level_town.xml",
                              "game/worlds/world_01/level1.xml", "game/worlds/world_01/level2.xml"};

Zelk::SmartPtr<Zelk::Surface> Blank(int w, int h)
{
    return new Zelk::Surface(new Zelk::MemPixelData(w, h, Zelk::RGBA8888));
}

class App : public Zelk::AbstractApp {
public:
    App() : AbstractApp(0)
    {
        Zelk::Display* display = new Zelk::Display();
        display->m_surface = Blank(1024, 600);
        SetDisplay(display);
    }
};

std::vector<uint8_t> ReadFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// The game's services over the built archive, for one benchmark.
struct Game {
    std::vector<uint8_t> archive = ReadFile(TARNWICK_RES_PAK);
    Zelk::SmartPtr<App> app = new App();
    Skirmer::GameStateLoad* load = nullptr;

    Game()
    {
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Skirmer::World::WorldFactory::SetSeed(1);
        Zelk::Vfs::Init();
        Zelk::SmartPtr<Zelk::CachedFile> stream(
            new Zelk::CachedFile(archive.data(), static_cast<uint32_t>(archive.size()), false));
        Zelk::Vfs::Mount(new Zelk::PakMount(stream.Get(), "", 0));
        Zelk::g_assetDict = new Zelk::AssetDict();
        Zelk::g_registry = new Zelk::Registry();
        Zelk::g_registry->SetBool("/progress/tutorial/complete", true);
        new Skirmer::Io::GameEventDispatcher();
        new Skirmer::Io::TouchEventDispatcher();
        new Skirmer::Io::KeyEventDispatcher();
        new Skirmer::Io::ProgressManager();
        new Skirmer::Scene::Director();
        Skirmer::Scene::RenderQueue::s_pInstance = new Skirmer::Scene::RenderQueue();
        new Skirmer::AtlasManager();
        Skirmer::Scene::Camera* camera = new Skirmer::Scene::Camera();
        camera->SetViewSize(1024, 600);
        Skirmer::Scene::Director::Instance()->AddCamera("CameraMain", camera);
        load = new Skirmer::GameStateLoad();
    }
    ~Game()
    {
        delete load;
        while (Skirmer::World::WorldMap::KeptWorldCount() > 0) Skirmer::World::WorldMap::PopWorld();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::AtlasManager::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Scene::RenderQueue::DeleteInstance();
        Skirmer::Io::ProgressManager::DeleteInstance();
        Skirmer::Io::KeyEventDispatcher::DeleteInstance();
        Skirmer::Io::TouchEventDispatcher::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Zelk::Vfs::Shutdown();
        Skirmer::World::WorldFactory::ClearSeed();
    }

    void Load(const char* path)
    {
        load->SetLevel(path, false, false);
        load->StartLoader();
        load->JoinLoader();
        load->TakeLoadTrace();
    }
};

void BM_LevelLoadFromPak(benchmark::State& state)
{
    Game game;
    const char* path = LEVELS[state.range(0)];
    game.Load(path); // the first load reads what later loads find cached
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.Load(path);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["vs_goal"] = total / static_cast<double>(state.iterations()) / 1.0;
    state.SetLabel(path);
}
BENCHMARK(BM_LevelLoadFromPak)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level with its scenery and effects, the play screen entered on it.
// The full frame also times, right after its own loop, as many frames that
// only issue the draws, and reports its cost over theirs as vs_draws_only.
void Frame(benchmark::State& state, bool drawsOnly)
{
    Game game;
    game.Load(LEVELS[state.range(0)]);
    Skirmer::GameStatePlay play;
    Skirmer::GameStateMachine machine(-1);
    play.OnEnter(nullptr, machine, 0);
    Zelk::SmartPtr<Zelk::Surface> target = Blank(1024, 600);
    play.GetController()->OnPadMoved(1, Skirmer::Ui::VirtualPad::Vec2(0.3f, 0.1f), true);
    Skirmer::World::WorldMap* world = Skirmer::World::WorldMap::Instance();
    auto drawOnly = [&]() {
        world->Render();
        Skirmer::Scene::Director::Instance()->QueueEffects();
        Skirmer::Scene::RenderQueue::Instance()->Render(*target);
    };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (drawsOnly) {
            drawOnly();
        } else {
            play.Update(nullptr, machine, 25);
            play.Render(*target);
        }
    }
    if (!drawsOnly && state.iterations() > 0) {
        const double full = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto drawStart = std::chrono::steady_clock::now();
        for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) drawOnly();
        const double draws = std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
        if (draws > 0) state.counters["vs_draws_only"] = full / draws;
    }
    play.OnExit(nullptr, machine, 0);
    state.SetLabel(LEVELS[state.range(0)]);
}

void BM_PlayFrameDrawsOnly(benchmark::State& state) { Frame(state, true); }
void BM_PlayFrame(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_PlayFrameDrawsOnly)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

} // namespace

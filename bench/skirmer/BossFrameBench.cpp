// One frame of a boss fight: the snake boss's head updates its whole chain
// of eight segments (their states, movement, animation and the drawing-only
// wave taken back and put on again), and the ram runs its state and steers.
// Baselines: eight plain humanoids with the snake's rigs moving by
// velocity, and one steered humanoid with the ram's rig. The chain's
// bookkeeping and the ram's states should add little to the plain update.
#include <benchmark/benchmark.h>

#include "RigArchive.h"

#include <memory>
#include <string>
#include <vector>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

// The bosses' creature script: every one the same fighter.
void LoadScript()
{
    const auto set = [](int stat, int value) {
        return "  h:SetStat(" + std::to_string(stat) + ", " + std::to_string(value) + ")\n";
    };
    Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
        "function SetEntityParams(h, name)\n" + set(Humanoid::CA_LIFE, 700) + set(Humanoid::CA_LIFE_MAX, 700) +
            set(Humanoid::CA_WALK_SPEED, 100) + set(Humanoid::CA_CHASE_SPEED, 200) + "end\n",
        "=boss bench");
}

struct Scene {
    Scene()
    {
        RigArchive::Mount();
        LoadScript();
        Skirmer::Scene::Renderer::s_camera.SetViewSize(1600, 1600);
        Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(1000, 1000));
        world = new WorldMap();
        world->Reset();
        world->SetWorldSize(Vec2(2000, 2000));
        world->GetPlayer()->m_position = Vec2(200, 1000);
    }
    ~Scene()
    {
        WorldMap::DeleteInstance();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        RigArchive::Release();
    }
    WorldMap* world;
};

void SnakeChainFrame(benchmark::State& state)
{
    Scene scene;
    SnakeBoss* snake = new SnakeBoss(Vec2(1000, 1500));
    scene.world->AddEntity(snake);
    snake->StartFight();
    // Past the intro: the head walks, the others follow.
    snake->GetMachine().RequestChange(SnakeBossPart::STATE_SEEK);
    for (auto _ : state) snake->Update(1.0f / 30);
    state.SetItemsProcessed(state.iterations() * SnakeBoss::SEGMENTS);
}

void PlainSegmentsFrame(benchmark::State& state)
{
    Scene scene;
    std::vector<Humanoid*> parts;
    for (int k = 0; k < SnakeBoss::SEGMENTS; ++k) {
        const char* const* files = k == 0 ? Skirmer::AnimConstants::GAME_CHARACTER_SNAKE_HEAD_FILES
                                          : Skirmer::AnimConstants::GAME_CHARACTER_SNAKE_TORSO_FILES;
        Humanoid* h = new Humanoid(Vec2(1000, 1500 - 117.0f * k), files, "game/characters/snake/snake_atlas.xml@linear",
                                   2, 130, "Plain", nullptr);
        h->PlayAnimation("move", true);
        h->SetVelocity(Vec2(0, -100));
        scene.world->AddEntity(h);
        parts.push_back(h);
    }
    for (auto _ : state)
        for (Humanoid* h : parts) h->Update(1.0f / 30);
    state.SetItemsProcessed(state.iterations() * SnakeBoss::SEGMENTS);
}

void RamFrame(benchmark::State& state)
{
    Scene scene;
    Ram* ram = new Ram(Vec2(1000, 1000), Ram::VARIANT_NORMAL);
    scene.world->AddEntity(ram);
    ram->GetMachine().RequestChange(Ram::STATE_MAKE_DISTANCE);
    for (auto _ : state) ram->Update(1.0f / 30);
    state.SetItemsProcessed(state.iterations());
}

void PlainSteeredFrame(benchmark::State& state)
{
    Scene scene;
    BoidsHumanoid* b = new BoidsHumanoid(Vec2(1000, 1000), Skirmer::AnimConstants::GAME_CHARACTER_RAM_FILES,
                                         "game/characters/ram/ram_atlas.xml@linear", 2, 90, "Plain", nullptr);
    b->AddSteering(new FleeFromPlayer(1.0f));
    b->AddSteering(new AvoidObstacles(3.0f, 100));
    b->AddSteering(new AvoidFriends(2.5f, 30));
    b->PlayAnimation("move", true);
    b->SetSpeed(100);
    b->SetMoveDirection(Vec2(1, 0));
    scene.world->AddEntity(b);
    for (auto _ : state) b->Update(1.0f / 30);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(SnakeChainFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainSegmentsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RamFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainSteeredFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// One frame of fighting monsters on screen: every monster runs its state
// machine, steers, moves and animates, then draws its rig. Run with 50 and
// 200 monsters around the player; the baseline is the same rigs as plain
// steered humanoids (no states). Compare time per monster
// (items_per_second): the state machine should add little, and the cost
// per monster should not grow with their number.
#include <benchmark/benchmark.h>

#include "RigArchive.h"

#include <memory>
#include <random>
#include <vector>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/ApplicationSettings.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/posix/PosixFile.h"
#include "zelk/vfs/Vfs.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

const char* const SNOT_FILES[4] = {"game/characters/snot/snot_up.anm", "game/characters/snot/snot_down.anm",
                                   "game/characters/snot/snot_left.anm", "game/characters/snot/snot_right.anm"};

struct Arena {
    explicit Arena(int count, bool states)
    {
        RigArchive::Mount();
        Humanoid::s_services = Humanoid::Services();
        Humanoid::s_services.setEntityParams = [](Humanoid*, const std::string&) {};
        Humanoid::s_services.statsAdded = [](const std::string&) {};
        Humanoid::s_services.statsRemoved = [](const std::string&) {};
        CommonEnemy::s_services.playSound = [](const char*) { return Skirmer::Sfx::SoundHandle(); };
        CommonEnemy::s_services.startEffect = nullptr;
        Skirmer::Scene::Renderer::s_camera.SetViewSize(1600, 1600);
        Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(1000, 1000));
        world = new WorldMap();
        world->Reset();
        world->SetWorldSize(Vec2(2000, 2000));
        world->GetPlayer()->m_position = Vec2(1000, 1000);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> pos(300, 1700);
        for (int i = 0; i < count; ++i) {
            Vec2 at(pos(rng), pos(rng));
            Humanoid* h;
            if (states) {
                h = new Skeletor(at, 0);
            } else {
                BoidsHumanoid* b = new BoidsHumanoid(at, SNOT_FILES, "game/characters/snot/snot_atlas.xml@linear", 0,
                                                     50, "Plain", nullptr);
                b->AddSteering(new AimAtPlayer(1.0f, 35));
                b->AddSteering(new AvoidObstaclesCrossBridges(3.0f, 100));
                b->AddSteering(new AvoidFriends(2.5f, 30));
                b->PlayAnimation("move", true);
                b->SetMoveDirection(Vec2(1, 0));
                h = b;
            }
            h->SetStat(Humanoid::CA_LIFE, 100);
            h->SetStat(Humanoid::CA_WALK_SPEED, 40);
            h->SetStat(Humanoid::CA_CHASE_SPEED, 80);
            h->SetStat(Humanoid::CA_ATTACK_DELAY, 300);
            if (!states) h->SetSpeed(80);
            world->AddEntity(h);
            all.push_back(h);
        }
        world->CullToCamera();
    }
    ~Arena()
    {
        WorldMap::DeleteInstance();
        RigArchive::Release();
    }

    WorldMap* world;
    std::vector<Humanoid*> all;
};

void Frame(benchmark::State& state, bool states)
{
    Arena arena(static_cast<int>(state.range(0)), states);
    Zelk::Surface target;
    for (auto _ : state) {
        for (Humanoid* h : arena.all) h->Update(1.0f / 30);
        for (Humanoid* h : arena.all) h->GetRenderObject()->Draw(target);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EnemyFrame(benchmark::State& state)
{
    Frame(state, true);
}

void PlainHumanoidFrame(benchmark::State& state)
{
    Frame(state, false);
}

BENCHMARK(EnemyFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainHumanoidFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

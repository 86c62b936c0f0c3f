// One frame of a crowd of monsters: the world map's update (every monster
// runs its state machine, steers, moves and animates; the moving-shape grid
// is re-bucketed; culling), then the frame's drawing as the game does it:
// the world queues what is in view and the render queue sorts it into the
// draw order and draws every rig. Run with 50, 200, 1,000 and 5,000
// monsters at the same density, one to every 150 x 150 units, in a walled
// arena that grows with their number, so none leaves and the population
// stays fixed whatever the iteration count (the "alive"
// counter shows it at the end). The hero stands outside the arena, out of
// their sight, so every monster wanders on its own at every count. The
// baseline is the same rigs as plain steered humanoids (no states) keeping
// near their places. Compare time per monster (items_per_second): the state
// machine should add little. A crowd of thousands costs more per monster
// than fifty, as its walk no longer stays in the cache from frame to frame;
// the shipped levels hold a few dozen entities. The "heap_per_monster"
// counter gives the heap bytes the arena took per monster (rigs, states,
// shapes), where the C library can tell.
#include <benchmark/benchmark.h>

#include "RigArchive.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

const char* const SNOT_FILES[4] = {"game/characters/snot/snot_up.anm", "game/characters/snot/snot_down.anm",
                                   "game/characters/snot/snot_left.anm", "game/characters/snot/snot_right.anm"};

// Side of the square arena that holds count monsters at the bench's density.
float ArenaSide(int count)
{
    return 150.0f * std::sqrt(static_cast<float>(count));
}

// Heap bytes in use; 0 where the C library cannot tell.
double HeapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

const float BORDER = 300; // between the world's edge and the arena's walls
const float WALL = 20;    // half-thickness of a wall

struct Arena {
    explicit Arena(int count, bool states)
    {
        RigArchive::Mount();
        const float side = ArenaSide(count), world = side + 2 * BORDER;
        // The whole world in view, so every monster animates and draws at
        // every count.
        Skirmer::Scene::Renderer::s_camera.SetViewSize(world, world);
        Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(world / 2, world / 2));
        map = new WorldMap();
        map->Reset();
        map->SetWorldSize(Vec2(world, world));
        const float lo = BORDER, hi = BORDER + side, mid = world / 2, half = side / 2 + WALL;
        const Vec2 walls[4][2] = {{Vec2(mid, lo - WALL), Vec2(half, WALL)}, {Vec2(mid, hi + WALL), Vec2(half, WALL)},
                                  {Vec2(lo - WALL, mid), Vec2(WALL, half)}, {Vec2(hi + WALL, mid), Vec2(WALL, half)}};
        for (const auto& wall : walls) map->AddStatic(new Obstacle(wall[0], Pellux::Scene::AABB2(Vec2(0, 0), wall[1])));
        map->GetPlayer()->m_position = Vec2(BORDER / 2, BORDER / 2);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> pos(lo + 40, hi - 40);
        for (int i = 0; i < count; ++i) {
            Vec2 at(pos(rng), pos(rng));
            Humanoid* h;
            if (states) {
                h = new Skeletor(at, 0);
            } else {
                BoidsHumanoid* b = new BoidsHumanoid(at, SNOT_FILES, "game/characters/snot/snot_atlas.xml@linear", 0,
                                                     50, "Plain", nullptr);
                b->AddSteering(new TargetPos(1.0f, at));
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
            map->AddEntity(h);
            all.push_back(h);
        }
        map->Update(0);
    }
    ~Arena()
    {
        WorldMap::DeleteInstance();
        RigArchive::Release();
    }

    // Monsters still in the world; the walls keep it at the count.
    int Alive() const
    {
        int alive = 0;
        for (ActiveEntity* e : map->GetEntities())
            if (e && e->IsEnabled() && std::find(all.begin(), all.end(), e) != all.end()) ++alive;
        return alive;
    }

    WorldMap* map;
    std::vector<Humanoid*> all;
};

void Frame(benchmark::State& state, bool states)
{
    const int count = static_cast<int>(state.range(0));
    const double heapBefore = HeapInUse();
    Arena arena(count, states);
    const double heapPerMonster = (HeapInUse() - heapBefore) / count;
    Zelk::Surface target;
    // Drawn as the game draws: the world queues what is in view, the queue
    // sorts it into the draw order and draws it.
    Skirmer::Scene::RenderQueue queue;
    Skirmer::Scene::RenderQueue::s_pInstance = &queue;
    const size_t entities = arena.map->GetEntities().size();
    for (auto _ : state) {
        arena.map->Update(1.0f / 30);
        // A monster that ended is deleted: stop before drawing it.
        if (arena.map->GetEntities().size() != entities) {
            state.SkipWithError("the population changed: a monster ended or left the arena");
            break;
        }
        arena.map->Render();
        queue.Render(target);
    }
    Skirmer::Scene::RenderQueue::s_pInstance = nullptr;
    if (arena.map->GetEntities().size() != entities) return;
    const int alive = arena.Alive();
    state.counters["alive"] = alive;
    if (heapPerMonster > 0) state.counters["heap_per_monster"] = heapPerMonster;
    if (alive != count) state.SkipWithError("the population changed: a monster ended or left the arena");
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

BENCHMARK(EnemyFrame)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainHumanoidFrame)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

// One frame of steered creatures: 200 creatures among 400 walls, each
// steering with obstacle and friend avoidance towards the player, then
// moving with collision against the walls and each other. The baseline is
// the least a collision-aware mover needs: one static and one moving-shape
// query per creature. Compare the two runs' time per creature
// (items_per_second): a creature update should cost a small multiple of
// the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;
using namespace Skirmer::World;

const int CREATURES = 200, WALLS = 400;
const float SIDE = 2000;

struct Level {
    Level()
    {
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        world = new WorldMap();
        world->Reset();
        world->SetWorldSize(Vec2(SIDE, SIDE));
        world->GetPlayer()->m_position = Vec2(SIDE / 2, SIDE / 2);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(0, SIDE), size(10, 40);
        for (int i = 0; i < WALLS; ++i) {
            world->AddStatic(new Obstacle(Vec2(pos(rng), pos(rng)), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(size(rng), size(rng)))));
        }
        for (int i = 0; i < CREATURES; ++i) {
            BoidsHumanoid* c = new BoidsHumanoid(Vec2(pos(rng), pos(rng)), nullptr, nullptr, 0, 12, nullptr, nullptr);
            c->AddSteering(new AvoidObstacles(1, 60));
            c->AddSteering(new AvoidFriends(1, 40));
            c->AddSteering(new TargetPlayer(0.5f, 100));
            c->SetMoveDirection(Vec2(1, 0));
            c->SetSpeed(80);
            world->AddEntity(c);
            creatures.push_back(c);
        }
        world->Update(0.02f);
    }
    ~Level() { WorldMap::DeleteInstance(); }

    WorldMap* world;
    std::vector<BoidsHumanoid*> creatures;
};

void QueriesOnly(benchmark::State& state)
{
    Level level;
    Pellux::Scene::Sphere2 probe(Vec2(0, 0), 12);
    size_t found = 0;
    for (auto _ : state) {
        for (BoidsHumanoid* c : level.creatures) {
            probe.m_center = c->m_position + Vec2(1.6f, 0);
            found += level.world->QueryStatic(&probe).m_results.size();
            found += level.world->QueryArea(&probe).m_results.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * CREATURES);
}

void SteeredCreatures(benchmark::State& state)
{
    Level level;
    for (auto _ : state) {
        for (BoidsHumanoid* c : level.creatures) {
            const Vec2 start = c->m_position;
            c->Update(0.02f);
            c->SetPosition(start); // the same frame every time
        }
    }
    state.SetItemsProcessed(state.iterations() * CREATURES);
}

} // namespace

BENCHMARK(QueriesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteeredCreatures)->Unit(benchmark::kMicrosecond);

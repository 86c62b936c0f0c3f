// Area and ray queries of the world map against a brute-force scan of every
// shape, for 200, 2,000 and 20,000 objects at the same density (the level
// grows with the count, as levels do). Compare the world's time per query
// with the scan's at each size: the scan grows with the count, the world's
// queries should stay nearly flat. WorldAreaQueryOneLarge adds one moving
// shape of half-extent 90 (a boss): the grid must then look a little
// farther around each query, not scan every cell.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/Sphere2.h"
#include "pellux/scene/ThickSegment2.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"

namespace {

typedef Pellux::Math::Vector2<float> Vec2;

class Body : public Skirmer::World::ActiveEntity {
public:
    Body(const Vec2& p, float half) : ActiveEntity(p), m_shape(Pellux::Scene::Sphere2(Vec2(0, 0), half))
    {
        m_shape.FollowOwner(p);
    }
    void Update(float) override {}
    Skirmer::Scene::CollisionObject* GetCollisionObject() override { return &m_shape; }
    Skirmer::Scene::CollisionObject m_shape;
};

// Fills a world and keeps plain pointers to the same shapes, so the scans test exactly the objects
// that were added. The seed is fixed: two scenes of equal count get the same layout, areas and
// rays, which is what makes the world's time comparable with the scan's.
struct Scene {
    explicit Scene(int count, bool oneLarge = false)
    {
        world = new Skirmer::World::WorldMap();
        world->Reset();
        std::mt19937 rng(99);
        // The side is 400 times the root of count, which leaves 160,000 square units per moving
        // body at every size. For 200 objects it is about 5,657, for 20,000 about 56,569.
        side = 40.0f * std::sqrt(static_cast<float>(count)) * 10.0f;
        std::uniform_real_distribution<float> pos(0, side), size(4, 20), unit(0, 1);
        for (int i = 0; i < count; ++i) {
            Body* body = new Body(Vec2(pos(rng), pos(rng)), size(rng));
            world->AddEntity(body);
            moving.push_back(&body->m_shape);
            Skirmer::World::Obstacle* wall =
                new Skirmer::World::Obstacle(Vec2(pos(rng), pos(rng)), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(size(rng), size(rng))));
            world->AddStatic(wall);
            fixed.push_back(wall->GetCollisionObject());
        }
        // The boss takes no numbers from rng, so the areas and rays drawn below are the same with
        // or without it.
        if (oneLarge) {
            Body* boss = new Body(Vec2(side * 0.5f, side * 0.5f), 90);
            world->AddEntity(boss);
            moving.push_back(&boss->m_shape);
        }
        world->Update(0.02f);
        // Queries are drawn ahead of time to keep random numbers out of the timed loops. The count
        // must match the & 255 masks in the benchmarks: a smaller one would index past the end.
        for (int i = 0; i < 256; ++i) {
            areas.emplace_back(new Pellux::Scene::AABB2(Vec2(pos(rng), pos(rng)), Vec2(60, 60)));
            // Just short of a full turn in radians; cosine and sine of it give a direction of
            // length 1.
            float t = unit(rng) * 6.28f;
            rays.push_back({Vec2(pos(rng), pos(rng)), Vec2(std::cos(t), std::sin(t))});
        }
    }
    ~Scene() { Skirmer::World::WorldMap::DeleteInstance(); }

    Skirmer::World::WorldMap* world;
    float side;
    // Not owned here: the shapes belong to bodies and walls, so these pointers must not be used
    // after the destructor.
    std::vector<Skirmer::Scene::CollisionObject*> moving, fixed;
    std::vector<std::unique_ptr<Pellux::Scene::AABB2>> areas;
    struct Ray {
        Vec2 origin, direction;
    };
    std::vector<Ray> rays;
};

const float RAY_LENGTH = 300, RAY_WIDTH = 8;

void AreaQuery(benchmark::State& state, bool oneLarge)
{
    // Built before the loop, so filling the world is not part of the measured time.
    Scene scene(static_cast<int>(state.range(0)), oneLarge);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // The index wraps after 256 queries, so query 256 uses areas[0] again. Summing the result
        // sizes gives DoNotOptimize a value that depends on every query.
        found += scene.world->QueryArea(scene.areas[i++ & 255].get()).m_results.size();
    }
    benchmark::DoNotOptimize(found);
    // One item is one query, not one object, so items per second compare directly across world
    // sizes.
    state.SetItemsProcessed(state.iterations());
}
void WorldAreaQuery(benchmark::State& state)
{
    AreaQuery(state, false);
}
BENCHMARK(WorldAreaQuery)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void WorldAreaQueryOneLarge(benchmark::State& state)
{
    AreaQuery(state, true);
}
BENCHMARK(WorldAreaQueryOneLarge)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Tests every moving shape against the area, count tests per query; walls are left out.
void BruteAreaQuery(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    size_t i = 0;
    std::vector<Skirmer::Scene::CollisionObject*> found;
    for (auto _ : state) {
        const Pellux::Scene::AABB2& area = *scene.areas[i++ & 255];
        // Clearing keeps the capacity, so once the vector has grown enough the scan no longer pays
        // for allocations.
        found.clear();
        for (Skirmer::Scene::CollisionObject* o : scene.moving)
            if (o->GetBoundingArea()->Intersects(area)) found.push_back(o);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BruteAreaQuery)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void WorldRayCast(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Scene::Ray& ray = scene.rays[i++ & 255];
        hits += scene.world->RayCast(ray.origin, ray.direction, RAY_LENGTH, RAY_WIDTH, 0).m_hits.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WorldRayCast)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BruteRayCast(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    size_t i = 0;
    std::vector<Skirmer::Scene::CollisionObject*> hits;
    for (auto _ : state) {
        const Scene::Ray& ray = scene.rays[i++ & 255];
        // RayCast is given the full width, while the segment takes half of it: 4 to each side for
        // a width of 8.
        Pellux::Scene::ThickSegment2 line(ray.origin, ray.direction, RAY_LENGTH, RAY_WIDTH * 0.5f);
        hits.clear();
        for (Skirmer::Scene::CollisionObject* o : scene.fixed)
            if (line.Intersect(*o->GetBoundingArea(), nullptr)) hits.push_back(o);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BruteRayCast)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/objects/static_entities/Water.h"

using namespace WorldTest;
using Skirmer::Scene::CollisionObject;
using Skirmer::World::WorldMap;

namespace {

typedef WorldMap::DynamicMap Grid;
typedef WorldMap::StaticTree Tree;

Pellux::Scene::AABB2 BoxOf(CollisionObject* o)
{
    return Pellux::Scene::AABB2(*o->GetBoundingArea());
}
Pellux::Scene::BoundingArea2* AreaOf(CollisionObject* o)
{
    return o->GetBoundingArea();
}

std::unique_ptr<CollisionObject> Shape(const Pellux::Scene::BoundingArea2& area)
{
    return std::unique_ptr<CollisionObject>(new CollisionObject(area));
}

// Names of the objects in a result, by their index in the fixture list.
std::vector<int> Indices(const std::vector<CollisionObject*>& found,
                         const std::vector<std::unique_ptr<CollisionObject>>& all)
{
    std::vector<int> out;
    for (CollisionObject* f : found)
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == f) out.push_back(static_cast<int>(i));
    return out;
}

} // namespace

TEST(SpatialMapCells, KeysGrowthAndOffsets)
{
    Grid grid(100, 50, 100, &BoxOf);
    EXPECT_EQ(grid.CellKey(Vec2(250, 130)), 0x20001u);
    EXPECT_EQ(grid.CellKey(Vec2(-5, 399)), 0x3u) << "negative indices are 0";

    auto small = Shape(Pellux::Scene::AABB2(Vec2(250, 130), Vec2(5, 5)));
    grid.Insert(small.get());
    ASSERT_FALSE(grid.FindCell(0x20001).empty());

    // A half-extent of 130 grows the cell to 130 + 50 and re-buckets.
    auto big = Shape(Pellux::Scene::AABB2(Vec2(400, 400), Vec2(130, 20)));
    grid.Insert(big.get());
    EXPECT_FLOAT_EQ(grid.m_cellSize, 180);
    EXPECT_FLOAT_EQ(grid.m_roundedCell, 180);
    EXPECT_FLOAT_EQ(grid.m_halfCell, 90);
    EXPECT_TRUE(grid.FindCell(0x20001).empty()) << "the emptied cell is forgotten";
    EXPECT_EQ(grid.FindCell(grid.CellKey(Vec2(250, 130))).front(), small.get());

    // A centre at x = -40 moves the origin by 40 plus a rounded cell.
    Grid fresh(100, 50, 100, &BoxOf);
    auto left = Shape(Pellux::Scene::AABB2(Vec2(-40, 10), Vec2(5, 5)));
    fresh.Insert(left.get());
    EXPECT_FLOAT_EQ(fresh.m_offset.x, 140);
    EXPECT_FLOAT_EQ(fresh.m_offset.y, 0);
    EXPECT_EQ(fresh.CellKey(Vec2(-40, 10)), 0x10000u);

    // Removing an object that is not stored changes nothing; a stored one
    // leaves its cell.
    fresh.Remove(small.get());
    fresh.Remove(left.get());
    EXPECT_TRUE(fresh.GetObjects().empty());
    EXPECT_TRUE(fresh.FindCell(0x10000).empty());

    // Update re-buckets moved objects.
    small->FollowOwner(Vec2(700, 700));
    grid.Update(true);
    EXPECT_EQ(grid.FindCell(grid.CellKey(Vec2(950, 830))).front(), small.get());
}

TEST(QuadTreeBuild, InsertGrowAndWalkOrder)
{
    Tree root(&AreaOf);
    auto first = Shape(Box(0, 0, 10, 10));
    ASSERT_TRUE(Tree::GrowToInclude(&root, first.get()));
    EXPECT_EQ(root.m_box.m_min, Vec2(0, 0));
    EXPECT_EQ(root.m_box.m_max, Vec2(10, 10));
    ASSERT_NE(root.m_items, nullptr);
    EXPECT_EQ(root.m_items->m_object, first.get()) << "no quadrant holds the whole box";

    // Grow to 0..100: the first object now fits deep in quadrant 0.
    auto corner = Shape(Box(90, 90, 100, 100));
    ASSERT_TRUE(Tree::GrowToInclude(&root, corner.get()));
    EXPECT_EQ(root.m_items, nullptr);
    ASSERT_NE(root.m_children[0], nullptr);
    ASSERT_NE(root.m_children[3], nullptr);
    EXPECT_EQ(root.m_children[0]->m_box.m_max, Vec2(50, 50));

    // Inside the root: no growth; crossing the middle stays at the root;
    // touching the middle line from one side goes into that side.
    auto across = Shape(Box(40, 40, 60, 60));
    EXPECT_FALSE(Tree::GrowToInclude(&root, across.get()));
    Tree::Insert(&root, new Tree::Item{across.get(), nullptr});
    auto touching = Shape(Box(20, 20, 50, 50));
    Tree::Insert(&root, new Tree::Item{touching.get(), nullptr});
    auto second = Shape(Box(45, 45, 55, 55));
    Tree::Insert(&root, new Tree::Item{second.get(), nullptr});
    EXPECT_EQ(root.m_items->m_object, second.get()) << "newest first";
    EXPECT_EQ(root.m_items->m_next->m_object, across.get());
    EXPECT_EQ(root.m_children[0]->m_items->m_object, touching.get());

    // A static query lists a node's items before its children's, children
    // from 3 to 0.
    std::vector<std::unique_ptr<CollisionObject>> all;
    all.push_back(std::move(first));
    all.push_back(std::move(corner));
    all.push_back(std::move(across));
    all.push_back(std::move(touching));
    all.push_back(std::move(second));
    Pellux::Scene::AABB2 everything = Box(-1, -1, 101, 101);
    Tree::AreaQuery q;
    q.m_area = &everything;
    Tree::Walk(&root, &Tree::CollisionCallback, q);
    EXPECT_EQ(Indices(q.m_results, all), (std::vector<int>{4, 2, 1, 3, 0}));
}

namespace {
struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float length;
    float width;
    int kind;
    std::vector<int> hits;
};
} // namespace

// Walls at x 30 and x 70 and water at x 50 across the line y = 50, all in
// the root node (the newest first), and a block off the line that only a
// thick cast reaches. Kind 1 lists the water but keeps looking for a wall in
// the same node, so sight never passes through a wall.
TEST(WorldRayCast, ThreeKindsOnOneScene)
{
    WorldFixture fx;
    WorldMap& w = *fx.m_world;
    Skirmer::World::Obstacle* wallA = new Skirmer::World::Obstacle(Vec2(30, 50), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(2, 10)));
    Skirmer::World::Water* water = new Skirmer::World::Water(Vec2(50, 50), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(2, 10)));
    Skirmer::World::Obstacle* wallB = new Skirmer::World::Obstacle(Vec2(70, 50), Pellux::Scene::Sphere2(Vec2(0, 0), 4));
    Skirmer::World::Obstacle* side = new Skirmer::World::Obstacle(Vec2(60, 75), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(2, 2)));
    Skirmer::World::Obstacle* low = new Skirmer::World::Obstacle(Vec2(1, 1), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(1, 1)));
    Skirmer::World::Obstacle* high = new Skirmer::World::Obstacle(Vec2(99, 99), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(1, 1)));
    std::vector<CollisionObject*> shapes = {wallA->GetCollisionObject(), water->GetCollisionObject(),
                                            wallB->GetCollisionObject(), side->GetCollisionObject(),
                                            low->GetCollisionObject(), high->GetCollisionObject()};
    // Two corner blocks make the root 0..100 first, so the others sit at the
    // root (each crosses the middle line) or in one quadrant.
    w.AddStatic(low);
    w.AddStatic(high);
    w.AddStatic(wallA);
    w.AddStatic(water);
    w.AddStatic(wallB);
    w.AddStatic(side);
    auto indexOf = [&](CollisionObject* o) {
        return static_cast<int>(std::find(shapes.begin(), shapes.end(), o) - shapes.begin());
    };

    const RayCase cases[] = {
        {"all hits, thin", Vec2(0, 48), Vec2(1, 0), 100, 0, 0, {2, 1, 0}},
        {"all hits, thick reaches the side block", Vec2(0, 60), Vec2(1, 0), 100, 32, 0, {2, 1, 0, 3}},
        {"sight: water alone", Vec2(40, 48), Vec2(1, 0), 20, 0, 1, {1}},
        {"sight: the newer wall ends the node", Vec2(0, 48), Vec2(1, 0), 100, 0, 1, {2}},
        {"sight lists water and goes on to the wall", Vec2(0, 48), Vec2(1, 0), 60, 0, 1, {1, 0}},
        {"nearest, thick, from the left", Vec2(0, 50), Vec2(1, 0), 100, 4, 2, {0}},
        {"nearest, thick, from the right", Vec2(100, 50), Vec2(-1, 0), 100, 4, 2, {2}},
        {"nearest, thick, water only", Vec2(45, 50), Vec2(1, 0), 10, 4, 2, {1}},
        {"misses everything", Vec2(0, 5), Vec2(1, 0), 100, 2, 0, {}},
    };
    for (const RayCase& c : cases) {
        const WorldMap::RayQuery& q = w.RayCast(c.origin, c.direction, c.length, c.width, c.kind);
        std::vector<int> got;
        for (CollisionObject* o : q.m_hits)
            got.push_back(indexOf(o));
        std::vector<int> want = c.hits;
        if (c.kind == 0) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want) << c.name;
        if (c.kind == 2) {
            EXPECT_LE(q.m_hits.size(), 1u) << c.name;
            EXPECT_EQ(q.m_contactSets.size(), q.m_hits.size()) << c.name;
        }
    }
    // Line of sight: blocked whenever a wall is between, never by water.
    auto blocked = [&](const Vec2& from, float length) {
        for (CollisionObject* o : w.RayCast(from, Vec2(1, 0), length, 0, 1).m_hits)
            if (o->IsBlocking()) return true;
        return false;
    };
    EXPECT_TRUE(blocked(Vec2(40, 48), 40));
    EXPECT_FALSE(blocked(Vec2(40, 48), 20));

    // The nearest contact of the thick cast lies on wall A's near face.
    const WorldMap::RayQuery& q = w.RayCast(Vec2(0, 50), Vec2(1, 0), 100, 4, 2);
    ASSERT_EQ(q.m_contactSets.size(), 1u);
    ASSERT_FALSE(q.m_contactSets[0].m_contacts.empty());
    EXPECT_NEAR(q.m_contactSets[0].m_contacts[0].m_t, 28, 0.01);

    // A segment cast with contacts gives them in hit order.
    const WorldMap::RayQuery& seg = w.RayCastSegment(Vec2(0, 48), Vec2(1, 0), 100, 2, true);
    ASSERT_EQ(seg.m_hits.size(), 1u);
    EXPECT_EQ(indexOf(seg.m_hits[0]), 0);
}

// Every query against a brute-force scan over random scenes: boxes, circles
// and oriented boxes of all sizes, some larger than a cell, queried by
// small and by large areas.
TEST(WorldQueries, MatchABruteForceScan)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-300, 1500), small(1, 30), big(100, 600), unit(0, 1);
    auto makeArea = [&](bool large) -> std::unique_ptr<Pellux::Scene::BoundingArea2> {
        Vec2 c(pos(rng), pos(rng));
        float a = large ? big(rng) : small(rng), b = large ? big(rng) : small(rng);
        float pick = unit(rng);
        if (pick < 0.4f) return std::unique_ptr<Pellux::Scene::BoundingArea2>(new Pellux::Scene::AABB2(c, Vec2(a, b)));
        if (pick < 0.7f) return std::unique_ptr<Pellux::Scene::BoundingArea2>(new Pellux::Scene::Sphere2(c, a));
        float t = unit(rng) * 6.28f;
        return std::unique_ptr<Pellux::Scene::BoundingArea2>(
            new Pellux::Scene::OBB2(c, Vec2(a, b), Vec2(std::cos(t), std::sin(t)), Vec2(-std::sin(t), std::cos(t))));
    };
    for (int round = 0; round < 6; ++round) {
        WorldFixture fx;
        fx.RemoveHero();
        WorldMap& w = *fx.m_world;
        std::vector<Mover*> movers;
        std::vector<Skirmer::World::Obstacle*> statics;
        for (int i = 0; i < 150; ++i) {
            bool large = unit(rng) < 0.1f;
            std::unique_ptr<Pellux::Scene::BoundingArea2> area = makeArea(large);
            Mover* m = new Mover("m", Vec2(0, 0), 0);
            m->m_collision = new CollisionObject(*area);
            m->m_collision->FollowOwner(Vec2(0, 0));
            w.AddEntity(m);
            movers.push_back(m);
            Skirmer::World::Obstacle* o = new Skirmer::World::Obstacle(Vec2(0, 0), *makeArea(unit(rng) < 0.1f));
            w.AddStatic(o);
            statics.push_back(o);
        }
        // Some movers move; the frame's re-bucketing places them again.
        for (int i = 0; i < 30; ++i) movers[i]->MoveTo(Vec2(pos(rng), pos(rng)));
        w.Update(0.02f);

        for (int i = 0; i < 60; ++i) {
            std::unique_ptr<Pellux::Scene::BoundingArea2> query = makeArea(i % 3 == 0);
            std::vector<CollisionObject*> want, got;
            for (Mover* m : movers)
                if (m->m_collision->GetBoundingArea()->Intersects(*query)) want.push_back(m->m_collision);
            got = w.QueryArea(query.get()).m_results;
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "area query " << i << " of round " << round;

            want.clear();
            for (Skirmer::World::Obstacle* o : statics)
                if (query->Intersects(*o->GetCollisionObject()->GetBoundingArea()))
                    want.push_back(o->GetCollisionObject());
            got = w.QueryStatic(query.get()).m_results;
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "static query " << i << " of round " << round;

            float t = unit(rng) * 6.28f;
            Vec2 origin(pos(rng), pos(rng)), dir(std::cos(t), std::sin(t));
            float length = big(rng) * 2, width = small(rng);
            Pellux::Scene::ThickSegment2 line(origin, dir, length, width * 0.5f);
            want.clear();
            for (Skirmer::World::Obstacle* o : statics)
                if (line.Intersect(*o->GetCollisionObject()->GetBoundingArea(), nullptr))
                    want.push_back(o->GetCollisionObject());
            got = w.RayCast(origin, dir, length, width, 0).m_hits;
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "ray " << i << " of round " << round;
        }
    }
}

// A shape queried with its own world area is not in its own result.
TEST(WorldQueries, OwnAreaIsLeftOut)
{
    WorldFixture fx;
    fx.RemoveHero();
    Mover* a = new Mover("a", Vec2(10, 10));
    Mover* b = new Mover("b", Vec2(12, 12));
    fx.m_world->AddEntity(a);
    fx.m_world->AddEntity(b);
    const std::vector<CollisionObject*>& found = fx.m_world->QueryArea(a->m_collision->GetBoundingArea()).m_results;
    EXPECT_EQ(found, (std::vector<CollisionObject*>{b->m_collision}));
    WorldMap empty;
    EXPECT_TRUE(empty.QueryArea(a->m_collision->GetBoundingArea()).m_results.empty());
    EXPECT_TRUE(empty.RayCast(Vec2(0, 0), Vec2(1, 0), 10, 1, 1).m_hits.empty());
    Skirmer::World::WorldMap::s_pInstance = fx.m_world;
}

// A shape that flies far off the world takes no cell of the moving-shape
// grid, so it neither shows up in queries out there nor leaves cells behind;
// back over the world it is found again.
TEST(WorldQueries, ShapesFarOffTheWorldTakeNoCell)
{
    WorldFixture fx;
    fx.RemoveHero();
    WorldMap& w = *fx.m_world;
    w.SetWorldSize(Vec2(2000, 1000));
    Mover* near = new Mover("near", Vec2(100, 100));
    Mover* far = new Mover("far", Vec2(1.2e6f, 500));
    w.AddEntity(near);
    w.AddEntity(far);
    w.Update(0.02f);
    const WorldMap::DynamicMap& grid = *w.GetDynamicMap();
    EXPECT_EQ(grid.GetObjects().size(), 2u);
    EXPECT_EQ(grid.GetCellCount(), 1u);
    Pellux::Scene::AABB2 there(Vec2(1.2e6f, 500), Vec2(50, 50));
    EXPECT_TRUE(w.QueryArea(&there).m_results.empty());

    // Within a world's width of the edge a shape still counts.
    far->MoveTo(Vec2(-1900, 500));
    w.Update(0.02f);
    Pellux::Scene::AABB2 edge(Vec2(-1900, 500), Vec2(50, 50));
    EXPECT_EQ(w.QueryArea(&edge).m_results, (std::vector<CollisionObject*>{far->m_collision}));
    EXPECT_EQ(grid.GetCellCount(), 2u);
}

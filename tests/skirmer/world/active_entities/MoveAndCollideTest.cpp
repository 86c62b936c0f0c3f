// Collision-aware movement against the static structure (stopping, sliding,
// passable shapes, step and pass limits) and against other movers, and the
// kind names of active entities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../WorldTestSupport.h"
#include "pellux/scene/Sphere2.h"

namespace {

using Skirmer::Scene::CollisionObject;
using Skirmer::World::ActiveEntity;
using WorldTest::Vec2;

std::unique_ptr<CollisionObject> Circle(const Vec2& at, float radius)
{
    std::unique_ptr<CollisionObject> object(new CollisionObject(Pellux::Scene::Sphere2(Vec2(0, 0), radius)));
    object->FollowOwner(at);
    return object;
}

int g_touches = 0;
void CountTouch(CollisionObject*, CollisionObject*)
{
    ++g_touches;
}

class Movement : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_touches = 0;
        m_mover = Circle(Vec2(100, 100), 10);
        // A wall whose left face is x = 115, and a pool (not solid) right of
        // the mover's other side.
        m_wall.reset(new CollisionObject(WorldTest::Box(115, 0, 200, 300)));
        m_pool.reset(new CollisionObject(WorldTest::Box(0, 0, 85, 300)));
        m_pool->SetBlocking(false);
        m_pool->m_callback = CountTouch;
        m_fixture.m_world->AddToCollision(m_wall.get(), false);
        m_fixture.m_world->AddToCollision(m_pool.get(), false);
    }

    Vec2 Static(float dt, const Vec2& v, int passes = 3)
    {
        return ActiveEntity::MoveAndCollide(dt, v, m_mover.get(), passes);
    }

    WorldTest::WorldFixture m_fixture;
    std::unique_ptr<CollisionObject> m_mover, m_wall, m_pool;
};

void ExpectNear(const Vec2& got, const Vec2& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(Movement, StaticEdgeCases)
{
    struct Case {
        const char* what;
        float dt;
        Vec2 v;
        int passes;
        Vec2 want;
    } cases[] = {
        {"zero velocity stays zero", 0.1f, Vec2(0, 0), 3, Vec2(0, 0)},
        {"below one unit a second", 0.1f, Vec2(0, -0.5f), 3, Vec2(0, 0)},
        {"a step below 0.1", 0.001f, Vec2(0, -50), 3, Vec2(0, 0)},
        {"six a second at 60 frames", 1.0f / 60, Vec2(0, -5.9f), 3, Vec2(0, 0)},
        {"nothing in the way", 0.1f, Vec2(0, -100), 3, Vec2(0, -100)},
        {"pass limit 1 with nothing around", 0.1f, Vec2(0, -100), 1, Vec2(0, 0)},
        {"straight into the wall", 0.1f, Vec2(100, 0), 3, Vec2(0, 0)},
        {"30 degrees slides along the wall", 0.1f, Vec2(86.60254f, 50), 3, Vec2(0, 50)},
        {"-30 degrees slides the other way", 0.1f, Vec2(86.60254f, -50), 3, Vec2(0, -50)},
        {"away from the wall", 0.1f, Vec2(-20, 0), 3, Vec2(-20, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(Static(c.dt, c.v, c.passes), c.want);
    }
}

// A hero who walks into a round body (a townsman, the statue) at an angle
// goes round it, as along a wall, also while he already touches it.
TEST_F(Movement, AMoverTouchingARoundPostSlidesRoundIt)
{
    std::unique_ptr<CollisionObject> post = Circle(Vec2(100, 81), 10);
    m_fixture.m_world->AddToCollision(post.get(), false);
    ExpectNear(Static(0.1f, Vec2(-50, -86.60254f)), Vec2(-50, 0));
    {
        SCOPED_TRACE("along it, touching");
        ExpectNear(Static(0.1f, Vec2(-50, 0)), Vec2(-50, 0));
    }
    {
        SCOPED_TRACE("straight at its centre");
        ExpectNear(Static(0.1f, Vec2(0, -100)), Vec2(0, 0));
    }
}

// Scenes of several shapes round a mover of radius 10 at (100, 100), each
// met by both routines (the static structure and the movers): touching two
// shapes at once, standing inside one, corners and diagonal approaches. A
// mover stops or slides, and is never pushed against the way it wanted.
struct Shape {
    bool circle;
    float a, b, c, d; // a box's corners, or a circle's centre and radius
};

struct Layout {
    const char* what;
    std::vector<Shape> shapes;
    Vec2 v;
    Vec2 want;
};

std::unique_ptr<CollisionObject> MakeShape(const Shape& s)
{
    if (s.circle) return Circle(Vec2(s.a, s.b), s.c);
    return std::unique_ptr<CollisionObject>(new CollisionObject(WorldTest::Box(s.a, s.b, s.c, s.d)));
}

const Layout LAYOUTS[] = {
    // One face made of two boxes, the mover's probe across the seam.
    {"into two boxes sharing a face", {{false, 115, 0, 200, 100}, {false, 115, 100, 200, 300}}, Vec2(100, 0),
     Vec2(0, 0)},
    {"along two boxes sharing a face", {{false, 115, 0, 200, 100}, {false, 115, 100, 200, 300}},
     Vec2(86.60254f, 50), Vec2(0, 50)},
    // Two round bodies side by side ahead (two people): wedged, it stops.
    {"between two round bodies", {{true, 120, 90, 10, 0}, {true, 120, 110, 10, 0}}, Vec2(100, 0), Vec2(0, 0)},
    // The mover's centre inside a shape: whichever way the ray from it
    // heads (+x, +y, -x, -y), it stops.
    {"inside a box, heading +x +y", {{false, 95, 95, 130, 130}}, Vec2(100, 0), Vec2(0, 0)},
    {"inside a box, heading +x +y, going up", {{false, 95, 95, 130, 130}}, Vec2(0, -100), Vec2(0, 0)},
    {"inside a box, heading -x -y", {{false, 70, 70, 105, 105}}, Vec2(-60, 80), Vec2(0, 0)},
    {"inside a round body", {{true, 104, 103, 12, 0}}, Vec2(100, 0), Vec2(0, 0)},
    // A corner of two walls.
    {"into a corner", {{false, 115, 0, 200, 300}, {false, 0, 115, 300, 200}}, Vec2(100, 100), Vec2(0, 0)},
    {"out of a corner along a wall", {{false, 115, 0, 200, 300}, {false, 0, 115, 300, 200}}, Vec2(100, -50),
     Vec2(0, -50)},
    {"corner of a box, diagonally", {{false, 108, 112, 200, 200}}, Vec2(100, 100), Vec2(100, 0)},
    // A round body met diagonally: round it along its tangent.
    {"diagonally at a round body", {{true, 114.2f, 114.2f, 10, 0}}, Vec2(100, 0), Vec2(50, -50)},
    {"diagonally at a round body, the other way", {{true, 114.2f, 114.2f, 10, 0}}, Vec2(0, 100), Vec2(-50, 50)},
    // Round the body the way lies between it and a wall, narrower than the
    // mover: wedged, it stops; with room it goes round.
    {"a round body and a wall too near it", {{true, 114.2f, 114.2f, 10, 0}, {false, 0, 0, 300, 85}}, Vec2(100, 0),
     Vec2(0, 0)},
    {"a round body and a wall with room", {{true, 114.2f, 114.2f, 10, 0}, {false, 0, 0, 300, 60}}, Vec2(100, 0),
     Vec2(50, -50)},
};

void CheckLayout(const Layout& scene, bool movers)
{
    SCOPED_TRACE(std::string(scene.what) + (movers ? " (movers)" : " (static)"));
    // Boxes stand only in the static structure.
    for (const Shape& s : scene.shapes)
        if (movers && !s.circle) return;
    WorldTest::WorldFixture fixture;
    std::unique_ptr<CollisionObject> mover = Circle(Vec2(100, 100), 10);
    std::vector<std::unique_ptr<CollisionObject>> shapes;
    if (movers) fixture.m_world->AddToCollision(mover.get(), true);
    for (const Shape& s : scene.shapes) {
        shapes.push_back(MakeShape(s));
        fixture.m_world->AddToCollision(shapes.back().get(), movers);
    }
    const Vec2 got = movers ? ActiveEntity::MoveAndCollideDynamic(0.1f, scene.v, mover.get(), 3)
                            : ActiveEntity::MoveAndCollide(0.1f, scene.v, mover.get(), 3);
    EXPECT_NEAR(got.x, scene.want.x, 0.5f);
    EXPECT_NEAR(got.y, scene.want.y, 0.5f);
    EXPECT_GE(got.Dot(scene.v), 0.0f);
    EXPECT_LE(got.Length(), scene.v.Length() + 1e-3f);
}

TEST(MovementScenes, SeveralShapesInsideCornersAndDiagonals)
{
    for (const Layout& scene : LAYOUTS) {
        CheckLayout(scene, false);
        CheckLayout(scene, true);
    }
}

TEST_F(Movement, PassableShapesAreTouchedButDoNotStop)
{
    // Into the pool: its callback runs, the wanted velocity stands.
    ExpectNear(Static(0.1f, Vec2(-100, 0)), Vec2(-100, 0));
    EXPECT_EQ(g_touches, 1);
}

TEST_F(Movement, WithoutAMoverTheWantedVelocityStands)
{
    ExpectNear(ActiveEntity::MoveAndCollide(0.1f, Vec2(500, 0), nullptr, 3), Vec2(500, 0));
    ExpectNear(ActiveEntity::MoveAndCollideDynamic(0.1f, Vec2(500, 0), nullptr, 3), Vec2(500, 0));
}

class Movers : public ::testing::Test {
protected:
    CollisionObject* Add(const Vec2& at)
    {
        m_objects.push_back(Circle(at, 10));
        m_fixture.m_world->AddToCollision(m_objects.back().get(), true);
        return m_objects.back().get();
    }
    Vec2 Dynamic(CollisionObject* mover, float dt, const Vec2& v)
    {
        return ActiveEntity::MoveAndCollideDynamic(dt, v, mover, 3);
    }

    WorldTest::WorldFixture m_fixture;
    std::vector<std::unique_ptr<CollisionObject>> m_objects;
};

TEST_F(Movers, HeadOnMoversBothStop)
{
    CollisionObject* a = Add(Vec2(100, 100));
    CollisionObject* b = Add(Vec2(118, 100));
    ExpectNear(Dynamic(a, 0.1f, Vec2(100, 0)), Vec2(0, 0));
    ExpectNear(Dynamic(b, 0.1f, Vec2(-100, 0)), Vec2(0, 0));
}

TEST_F(Movers, AMoverMeetingAnotherAtAnAngleSlidesRoundIt)
{
    CollisionObject* a = Add(Vec2(100, 100));
    Add(Vec2(118, 100));
    ExpectNear(Dynamic(a, 0.1f, Vec2(86.60254f, 50)), Vec2(0, 50));
    ExpectNear(Dynamic(a, 0.1f, Vec2(86.60254f, -50)), Vec2(0, -50));
    SCOPED_TRACE("along it, touching");
    ExpectNear(Dynamic(a, 0.1f, Vec2(0, 60)), Vec2(0, 60));
}

TEST_F(Movers, AMoverBehindDoesNotHoldOneMovingAway)
{
    CollisionObject* a = Add(Vec2(100, 100));
    Add(Vec2(112, 100));
    ExpectNear(Dynamic(a, 0.1f, Vec2(-30, 0)), Vec2(-30, 0));
}

TEST_F(Movers, AFastMoverStillMeetsTheOneAhead)
{
    // 40 units a frame: the probe lies clear of the mover's own circle, so
    // the query finds the mover ahead alone.
    CollisionObject* a = Add(Vec2(100, 100));
    Add(Vec2(145, 100));
    ExpectNear(Dynamic(a, 0.1f, Vec2(400, 0)), Vec2(0, 0));
    // With nothing ahead it keeps its velocity.
    CollisionObject* c = Add(Vec2(100, 300));
    ExpectNear(Dynamic(c, 0.1f, Vec2(400, 0)), Vec2(400, 0));
}

TEST_F(Movers, CoincidingCentresStillCollide)
{
    CollisionObject* a = Add(Vec2(100, 100));
    Add(Vec2(100.1f, 100));
    ExpectNear(Dynamic(a, 0.1f, Vec2(100, 0)), Vec2(0, 0));
}

TEST(ActiveEntityKind, ExactNameOrAChildKind)
{
    WorldTest::Mover mover("m", Vec2(0, 0), 0);
    ActiveEntity::TypeNode monster("Monster");
    EXPECT_TRUE(mover.IsKindOf("Mover"));
    EXPECT_FALSE(mover.IsKindOf("mover"));
    EXPECT_FALSE(mover.IsKindOf("Monster"));
    mover.GetTypeNode().AddChild(&monster);
    EXPECT_TRUE(mover.IsKindOf("Monster"));
    EXPECT_FALSE(mover.IsKindOf(nullptr));
}

} // namespace

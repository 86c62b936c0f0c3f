/*
 * Checks world objects other than creatures: what the enable flag returns, when a sensor polls and
 * whom it tells, where spawners put their points, and how water and obstacle shapes react to
 * contact. Sensor polling runs through a real world: a mover and a sensor are added to a
 * WorldFixture, whose Update drives them with a chosen dt, and an observer records what arrives.
 * Spawner points, water contact and the flags are exercised by direct calls, with no frame run.
 * Random draws are seeded before use, so the samples repeat from run to run.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/Spawner.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Water.h"

using namespace WorldTest;
using Skirmer::World::Sensor;
using Skirmer::World::SensorEvent;
using Skirmer::World::Spawner;

namespace {

// Adds one entry per notice, so the length of m_counts tells how many notices came and a 0 in it
// is the leave notice.
class RecordingObserver : public Sensor::Observer {
public:
    bool OnSensorEvent(const SensorEvent& event) override
    {
        m_counts.push_back(event.m_found->size());
        m_sensor = event.m_sensor;
        return true;
    }
    std::vector<size_t> m_counts;
    Sensor* m_sensor = nullptr;
};

// Inherits the constructors and gives Update an empty body, so points are drawn just where a test
// calls RandomPoint.
class TestSpawner : public Spawner {
public:
    using Spawner::Spawner;
    void Update(float) override {}
};

} // namespace

TEST(UpdateObjectFlags, EnableAndDisableAnswerThePreviousValue)
{
    Mover m("m", Vec2(0, 0), 0);
    // The answer is the flag before the call: an object starts enabled, so the first Disable gives
    // true and the second false.
    EXPECT_TRUE(m.Disable());
    EXPECT_FALSE(m.Disable());
    EXPECT_FALSE(m.Enable());
    EXPECT_TRUE(m.Enable());
}

TEST(SensorPhase, FirstPollComesAfterARandomPartOfTheInterval)
{
    Sensor::SeedRandom(7);
    std::vector<float> timers;
    for (int i = 0; i < 8; ++i) {
        Sensor s(new Pellux::Scene::AABB2(Vec2(0, 0), Vec2(1, 1)));
        EXPECT_GE(s.GetTimer(), 0.0f);
        EXPECT_LT(s.GetTimer(), Sensor::DEFAULT_POLL_INTERVAL);
        s.m_pollInterval = 0.1f;
        // The phase must be drawn again after the interval changes, or the timer would still be a
        // part of the default interval and could exceed 0.1.
        s.RandomizePhase();
        EXPECT_LT(s.GetTimer(), 0.1f);
        timers.push_back(s.GetTimer());
    }
    std::sort(timers.begin(), timers.end());
    EXPECT_NE(timers.front(), timers.back()) << "sensors made together poll apart";
}

// One mover stays in the area for three polls, then leaves: every poll
// while it is in reports it, the first poll after reports an empty list
// once, and later polls report nothing.
TEST(SensorPolling, ReportsWhileOccupiedThenOneLeaveNotice)
{
    WorldFixture fx;
    Mover* mover = new Mover("m", Vec2(50, 50));
    fx.m_world->AddEntity(mover);
    // Centre and half-size: the area spans 30 to 70 on both axes, and the mover's box of 45 to 55
    // lies inside.
    Sensor* sensor = new Sensor(new Pellux::Scene::AABB2(Vec2(50, 50), Vec2(20, 20)));
    RecordingObserver first, second;
    sensor->AddObserver(&first);
    sensor->AddObserver(&second);
    fx.m_world->AddUpdateObject(sensor);

    const float dt = 0.25f; // longer than the interval: a poll every frame
    for (int frame = 0; frame < 3; ++frame) fx.m_world->Update(dt);
    // MoveTo takes the collision shape along; setting m_position alone would leave the shape in
    // the area and the sensor would go on reporting it.
    mover->MoveTo(Vec2(500, 500));
    for (int frame = 0; frame < 3; ++frame) fx.m_world->Update(dt);

    // The player (at the origin) is outside the area too.
    EXPECT_EQ(first.m_counts, (std::vector<size_t>{1, 1, 1, 0}));
    EXPECT_EQ(second.m_counts, first.m_counts);
    EXPECT_EQ(first.m_sensor, sensor);
    EXPECT_FALSE(sensor->IsOccupied());
}

TEST(SensorPolling, SilencedSensorKeepsItsTimerAndOccupiedFlag)
{
    WorldFixture fx;
    fx.m_world->AddEntity(new Mover("m", Vec2(50, 50)));
    Sensor* sensor = new Sensor(new Pellux::Scene::AABB2(Vec2(50, 50), Vec2(20, 20)));
    RecordingObserver observer;
    sensor->AddObserver(&observer);
    fx.m_world->AddUpdateObject(sensor);
    // The starting phase is random but below 0.5, so this frame polls whatever was drawn.
    fx.m_world->Update(0.5f); // polls, timer back to 0.2
    ASSERT_TRUE(sensor->IsOccupied());

    // While silenced, neither the short step nor one longer than the interval may move the timer,
    // clear the flag or send a notice.
    sensor->m_active = false;
    fx.m_world->Update(0.05f);
    fx.m_world->Update(0.5f);
    EXPECT_FLOAT_EQ(sensor->GetTimer(), 0.2f);
    EXPECT_TRUE(sensor->IsOccupied());
    EXPECT_EQ(observer.m_counts.size(), 1u);

    sensor->m_active = true;
    fx.m_world->Update(0.05f); // counts down from where it stood
    EXPECT_FLOAT_EQ(sensor->GetTimer(), 0.15f);
    // A timer equal to dt reaches 0 without a poll; the next frame polls.
    fx.m_world->Update(0.15f);
    EXPECT_EQ(observer.m_counts.size(), 1u);
    fx.m_world->Update(0.01f);
    EXPECT_EQ(observer.m_counts.size(), 2u);
}

// A sensor far larger than a grid cell still finds a mover near its edge.
TEST(SensorPolling, LargeAreaFindsMoversFarFromItsCentre)
{
    WorldFixture fx;
    fx.m_world->AddEntity(new Mover("far", Vec2(980, 20)));
    // Spans 0 to 1000 on both axes, so the mover at (980, 20) is nearly 700 away from the centre.
    Sensor* sensor = new Sensor(new Pellux::Scene::AABB2(Vec2(500, 500), Vec2(500, 500)));
    RecordingObserver observer;
    sensor->AddObserver(&observer);
    fx.m_world->AddUpdateObject(sensor);
    fx.m_world->Update(0.5f);
    // The hero at the origin is inside too.
    ASSERT_EQ(observer.m_counts.size(), 1u);
    EXPECT_EQ(observer.m_counts[0], 2u);
}

TEST(SpawnerPoints, PointSpawnersGiveThatPointForEveryKind)
{
    Spawner::SeedRandom(3);
    for (int kind = 0; kind < 3; ++kind) {
        TestSpawner s(Vec2(12.5f, -4), kind);
        for (int i = 0; i < 5; ++i) {
            Vec2 p = s.RandomPoint();
            EXPECT_FLOAT_EQ(p.x, 12.5f) << "kind " << kind;
            EXPECT_FLOAT_EQ(p.y, -4) << "kind " << kind;
        }
    }
    // A kind outside 0 to 2 ignores the position given: x comes back as 0, not 3.
    TestSpawner unknown(Vec2(3, 3), 7);
    EXPECT_EQ(unknown.RandomPoint().x, 0);
}

TEST(SpawnerPoints, PointsLieInTheAreaAndCircleDistancesAreUniform)
{
    Spawner::SeedRandom(11);
    TestSpawner box(new Pellux::Scene::AABB2(Vec2(100, 50), Vec2(10, 20)));
    const float s = std::sqrt(0.5f);
    // The half-sizes 10 and 2 lie along two unit axes turned by 45 degrees, since s is about
    // 0.707.
    TestSpawner obb(new Pellux::Scene::OBB2(Vec2(0, 0), Vec2(10, 2), Vec2(s, s), Vec2(-s, s)));
    TestSpawner circle(new Pellux::Scene::Sphere2(Vec2(-30, 30), 40));
    int inner = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        Vec2 p = box.RandomPoint();
        EXPECT_TRUE(p.x >= 90 && p.x <= 110 && p.y >= 30 && p.y <= 70);
        Vec2 q = obb.RandomPoint();
        // The dot product with an axis gives the distance along it, which must stay within that
        // axis's half-size; the extra 0.001 allows for rounding.
        EXPECT_LE(std::fabs(q.x * s + q.y * s), 10.001f);
        EXPECT_LE(std::fabs(-q.x * s + q.y * s), 2.001f);
        Vec2 c = circle.RandomPoint();
        float d = std::hypot(c.x + 30, c.y - 30);
        EXPECT_LE(d, 40.001f);
        // 20 is half the radius of 40. Of 4000 points about 2000 are expected here and 1800 to
        // 2200 accepted, while an area-uniform draw would give about 1000.
        if (d < 20) ++inner;
    }
    // Uniform distance: half the points within half the radius (an area-
    // uniform draw would put a quarter there).
    EXPECT_NEAR(inner, n / 2, n / 20);
}

TEST(WaterContact, OnlyThePlayerEntersTheWaterTerrain)
{
    WorldFixture fx;
    Skirmer::World::Player* player = fx.m_world->GetPlayer();
    ASSERT_NE(player, nullptr);
    Skirmer::World::Water water(Vec2(10, 10), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(5, 5)));
    Skirmer::Scene::CollisionObject* pool = water.GetCollisionObject();
    EXPECT_FALSE(pool->IsBlocking());
    EXPECT_EQ(pool->m_owner, &water);

    Mover creature("c", Vec2(10, 10));
    EXPECT_FALSE(pool->Touch(creature.m_collision)) << "movers pass through water";
    // A missing toucher and a shape without an owner must both be accepted and leave the player's
    // terrain as it was.
    Skirmer::World::Water::OnContact(nullptr, pool);
    Skirmer::Scene::CollisionObject ownerless(Pellux::Scene::AABB2(Vec2(0, 0), Vec2(1, 1)));
    Skirmer::World::Water::OnContact(&ownerless, pool);
    EXPECT_EQ(player->GetTerrain(), Skirmer::World::Player::TERRAIN_GROUND);

    Skirmer::Scene::CollisionObject hero(Pellux::Scene::AABB2(Vec2(0, 0), Vec2(1, 1)));
    // The owner is what marks a shape as the player's; without it this box would be ignored like
    // the ownerless one.
    hero.m_owner = player;
    pool->Touch(&hero);
    EXPECT_EQ(player->GetTerrain(), Skirmer::World::Player::TERRAIN_WATER);

    // An obstacle blocks and places its shape at its position.
    Skirmer::World::Obstacle wall(Vec2(100, 0), Pellux::Scene::AABB2(Vec2(0, 0), Vec2(5, 5)));
    EXPECT_TRUE(wall.GetCollisionObject()->IsBlocking());
    // The wall spans 95 to 105 in x. A shape left at the origin would not hold (104, 4), and one
    // too wide would hold (94, 0).
    EXPECT_TRUE(wall.GetCollisionObject()->GetBoundingArea()->Contains(Vec2(104, 4)));
    EXPECT_FALSE(wall.GetCollisionObject()->GetBoundingArea()->Contains(Vec2(94, 0)));
}
